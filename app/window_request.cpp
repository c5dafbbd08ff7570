/*
 * Keeps the last window request; until one comes, the defaults stand.
 */
#include "app/window_request.h"

namespace {

WindowRequest asked;

}  // namespace

void askForWindow(const WindowRequest& request) { asked = request; }

const WindowRequest& windowAskedFor() { return asked; }

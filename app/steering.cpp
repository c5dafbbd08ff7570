/*
 * Keeps the player's steering and an optional one for a replayed run; runSteering() gives the
 * latter while it is set.
 */
#include "app/steering.h"

#include <optional>

namespace {

Steering players;
std::optional<Steering> recorded;

}  // namespace

const Steering& playersSteering() { return players; }

void setPlayersSteering(const Steering& steering) { players = steering; }

const Steering& runSteering() { return recorded ? *recorded : players; }

void steerRunWith(const Steering& steering) { recorded = steering; }

void steerRunAsThePlayer() { recorded.reset(); }

/*
 * Ties the options screen and the title's line to the game's hooks and the O key.
 */
#include "options/options_addition.h"

#include "app/hooks.h"
#include "app/key_table.h"
#include "options/options_screen.h"
#include "options/title_doors.h"

#include <GLFW/glfw3.h>

namespace {

void onControls()
{
    // Goes first, so that the title's line follows a screen opened or closed in this frame.
    optionsControls();
    followTitleTexts();
}

}  // namespace

void installOptions()
{
    addHook(GamePoint::WindowOpened, followTitleTexts);
    addHook(GamePoint::GameSetUp, followTitleTexts);
    addHook(GamePoint::Controls, onControls);
    bindKey(GLFW_KEY_O, askForOptions);
}

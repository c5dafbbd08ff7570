#include "game/additions.h"

#include "desktop/desktop_addition.h"
#include "options/options_addition.h"
#include "pad/pad_controls.h"
#include "replays/replays_addition.h"
#include "scores/score_keeping.h"
#include "settings/kept_settings.h"
#include "sound/sound_addition.h"

void installAdditions()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // In this order their keys are tested and their hooks run: M before F11
    // and F12, the pad after the keys; the settings after those, so that they
    // see the window as the desktop support left it. The replays come last:
    // they see what the others' controls did to a frame, and hand the score
    // keeping its replay when a game ends. The options screen comes after
    // them: a game it pauses pauses between two frames, as a lost focus
    // pauses it, which a recorded run keeps and a replay is held by.
    installSound();
    installDesktop();
    installPad();
    installScoreKeeping();
    installSettings();
    installReplays();
    installOptions();
}

#include "game/additions.h"

#include "desktop/desktop_addition.h"
#include "pad/pad_controls.h"
#include "render_scale/render_scale_addition.h"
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
    // keeping its replay when a game ends.
    installSound();
    installDesktop();
    installPad();
    installRenderScale();
    installScoreKeeping();
    installSettings();
    installReplays();
}

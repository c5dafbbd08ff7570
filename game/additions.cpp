#include "game/additions.h"

#include "app/hooks.h"
#include "desktop/desktop_addition.h"
#include "pad/pad_controls.h"
#include "replays/replays_addition.h"
#include "scores/score_keeping.h"
#include "settings/kept_settings.h"
#include "sound/sound_addition.h"
#include "storage/file_writer.h"

#include <iostream>

namespace {

// The writer of the player's files (storage/file_writer.h) is told of by
// none of the additions alone: its news comes once a frame, after theirs.
void tellFinishedFileWrites() { playerFileWriter().tellFinished(std::cerr); }

// Last of all at quitting, once the settings have handed over their last change.
void finishFileWritesOnQuitting()
{
    const std::string notKept = playerFileWriter().finish();
    tellFinishedFileWrites();
    if (!notKept.empty()) {
        std::cerr << notKept << std::endl;
    }
}

}  // namespace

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
    installScoreKeeping();
    installSettings();
    installReplays();
    addHook(GamePoint::Controls, tellFinishedFileWrites);
    addHook(GamePoint::Closing, finishFileWritesOnQuitting);
}

#include "game/additions.h"

#include "app/game_end.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/key_table.h"
#include "render/scene_target.h"
#include "desktop/desktop_addition.h"
#include "options/options_addition.h"
#include "pad/pad_controls.h"
#include "render_scale/render_scale_addition.h"
#include "replays/replays_addition.h"
#include "scores/score_keeping.h"
#include "settings/kept_settings.h"
#include "sound/sound_addition.h"
#include "storage/file_writer.h"

#include <iostream>

namespace {

// The news of the writer of the player's files (storage/file_writer.h).
void tellFinishedFileWrites() { playerFileWriter().tellFinished(std::cerr); }

void finishFileWritesOnQuitting()
{
    const std::string notKept = playerFileWriter().finish();
    tellFinishedFileWrites();
    if (!notKept.empty()) {
        std::cerr << notKept << std::endl;
    }
}

bool installed = false;

void install(Addition addition)
{
    switch (addition) {
    case Addition::Sound:
        installSound();
        return;
    case Addition::Desktop:
        installDesktop();
        return;
    case Addition::Pad:
        installPad();
        return;
    case Addition::RenderScale:
        installRenderScale();
        return;
    case Addition::ScoreKeeping:
        installScoreKeeping();
        return;
    case Addition::Settings:
        installSettings();
        return;
    case Addition::Replays:
        installReplays();
        return;
    case Addition::Options:
        installOptions();
        return;
    }
}

// What the additions plug into the core, taken out again.
void unplugAdditions()
{
    removeAllHooks();
    unbindAllKeys();
    stopAllGameEndListeners();
    setInputWrapper(nullptr);
    setPadReader(nullptr);
    setSceneTarget(nullptr);
    keepRunReplaysFrom(nullptr);
    tellReplayedGamesBy(nullptr);
}

}  // namespace

const std::vector<Addition>& shippedAdditionOrder()
{
    static const std::vector<Addition> order{Addition::Sound,        Addition::Desktop,  Addition::Pad,
                                             Addition::RenderScale,  Addition::ScoreKeeping, Addition::Settings,
                                             Addition::Replays,      Addition::Options};
    return order;
}

void installAdditions()
{
    if (installed) {
        return;
    }
    reinstallAdditions(shippedAdditionOrder());
}

void reinstallAdditions(const std::vector<Addition>& order)
{
    unplugAdditions();
    for (const Addition addition : order) {
        install(addition);
    }
    // The writer of the player's files is told of by none of the additions
    // alone: its news comes once a frame after theirs, and at quitting it
    // finishes once the settings have handed over their last change.
    addHook(GamePoint::Controls, tellFinishedFileWrites);
    addHook(GamePoint::Closing, finishFileWritesOnQuitting);
    installed = true;
}

#include "game/additions.h"

#include "app/game_end.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/key_table.h"
#include "desktop/desktop_addition.h"
#include "pad/pad_controls.h"
#include "replays/replays_addition.h"
#include "scores/score_keeping.h"
#include "settings/kept_settings.h"
#include "sound/sound_addition.h"

namespace {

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
    case Addition::ScoreKeeping:
        installScoreKeeping();
        return;
    case Addition::Settings:
        installSettings();
        return;
    case Addition::Replays:
        installReplays();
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
    keepRunReplaysFrom(nullptr);
    tellReplayedGamesBy(nullptr);
}

}  // namespace

const std::vector<Addition>& shippedAdditionOrder()
{
    static const std::vector<Addition> order{Addition::Sound,        Addition::Desktop,  Addition::Pad,
                                             Addition::ScoreKeeping, Addition::Settings, Addition::Replays};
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
    installed = true;
}

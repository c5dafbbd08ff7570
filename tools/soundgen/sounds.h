#pragma once
// The game's sounds. Effects are short and start and end at zero; the
// ambience is a seamless loop that starts at a zero crossing.

#include "signal.h"

namespace soundgen {

Signal makeJump();
Signal makeCollect();
Signal makeCrash();
Signal makeSplash();
Signal makeGameOver();
Signal makeWin();
Signal makeAmbience();

}  // namespace soundgen

#pragma once
// The render scale in the game: the scene target for the frame renderer, the
// automatic choice fed with each frame's time, and the help block's line.

#include "render_scale/auto_scale.h"

class ScaledScene;

// Seconds on a clock that only moves forward. The real one unless a test
// scripts it; the game's own clock is no measure here, since a replay plays
// it back as recorded.
using RenderScaleClock = double (*)();
void setRenderScaleClock(RenderScaleClock clock);  // nullptr: the real one

// The share the scene is drawn at from the next scene pass on: the choice,
// or the automatic step while the choice is automatic.
int renderScaleInUse();
// The automatic choice as it stands, and the frame renderer's scene target.
AutoScale automaticScaleState();
const ScaledScene& renderScaleTarget();

// The frame's time goes to the automatic choice, which starts afresh at 100
// whenever it is chosen again; the share in use goes to the scene.
void followRenderScale();
// Its GL objects go before the context does.
void releaseRenderScale();

void installRenderScale();

#pragma once

#include <vector>

namespace varn::scene {
class DrawObj;
}

// Every model handed to the draw loop since the game update last looked.
extern std::vector<varn::scene::DrawObj*> renderedModels;
// Models handed to the draw loop in the latest frame; 0 when the scene was not drawn.
extern int modelsCount;

// Shadow pass, the near sections and the player, the per-frame rules, the texts.
void renderFrame();

// Sizes what the frames keep from one to the next (their lists of models and
// lights, the scene programs' light locations) for the whole of the current
// course, so that no frame of its game allocates for them. The near sections
// are some of the course's, so its totals are enough. The game's reset calls it.
void prepareFramesForCourse();

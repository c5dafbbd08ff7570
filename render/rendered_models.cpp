#include "render/frame_renderer.h"

// Kept apart from the renderer so that the rules and the screens can be built
// and tested without drawing a scene.
std::vector<varn::scene::DrawObj*> renderedModels;
int modelsCount = 0;

#pragma once
// The order in which a frame hands its models to the draw loop, and which of
// them cannot show on screen at all.
//
// A software rasteriser skips shading a fragment that a nearer one already
// covers, so opaque models go near to far. Models drawn see-through go last,
// far to near, so that what lies behind them is already there to blend with.

#include <glm/glm.hpp>

#include <vector>

namespace varn::scene {
class DrawObj;
}

// Sorts in place; equal distances keep their order, so the result does not
// depend on the sort's inner workings. Allocates nothing once warm.
void sortForDrawing(std::vector<varn::scene::DrawObj*>& models, const glm::vec3& eye);
// Room for sorting up to `models` models, taken ahead of the frames that sort them.
void reserveForDrawing(std::size_t models);

// True when the model's box lies wholly beyond one plane of the view volume of
// `viewProjection`: none of its fragments can reach the screen.
bool outsideView(const varn::scene::DrawObj& model, const glm::mat4& viewProjection);

// Drawn with a transparency below 1: what lies behind shows through.
bool seeThrough(const varn::scene::DrawObj& model);

/*
 * Puts models in drawing order and tells which lie outside the view. sortForDrawing gives each
 * model a key, sorts opaque ones near to far and see-through ones after them far to near, and
 * writes the pointers back into the caller's vector. The keys live in one static vector whose
 * storage is reused, so two sorts must not run at once.
 */
#include "render/draw_order.h"

#include "render/texture.h"
#include "scene/draw_obj.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace {

using varn::scene::DrawObj;

glm::vec3 boxCentre(const DrawObj& model)
{
    const BoundingBox& box = model.boundingBox;
    return glm::vec3(model.modelMatrix * glm::vec4(box.minCorner + 0.5f * box.size, 1.0f));
}

struct Placed {
    bool last = false;     // see-through: after every opaque model
    float distance = 0.0f;  // squared, from the eye; negated for see-through models
    std::size_t index = 0;
    DrawObj* model = nullptr;

    // The index settles equal distances: std::sort is not stable, and without it such models could
    // change places.
    bool operator<(const Placed& other) const
    {
        return std::tie(last, distance, index) < std::tie(other.last, other.distance, other.index);
    }
};

std::vector<Placed>& placedModels()
{
    static std::vector<Placed> placed;
    return placed;
}

}  // namespace

bool seeThrough(const DrawObj& model) { return model.texture != nullptr && model.texture->transparency < 1.0f; }

void sortForDrawing(std::vector<DrawObj*>& models, const glm::vec3& eye)
{
    std::vector<Placed>& placed = placedModels();
    placed.clear();
    for (std::size_t i = 0; i < models.size(); ++i) {
        DrawObj* model = models[i];
        const glm::vec3 offset = boxCentre(*model) - eye;
        const float distance = glm::dot(offset, offset);
        const bool last = seeThrough(*model);
        // Negating turns the order round: see-through models at squared distances 4 and 9 get -4
        // and -9, so the farther one is drawn first and the nearer blends over it.
        placed.push_back(Placed{last, last ? -distance : distance, i, model});
    }
    std::sort(placed.begin(), placed.end());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        models[i] = placed[i].model;
    }
}

void reserveForDrawing(std::size_t models) { placedModels().reserve(models); }

bool outsideView(const DrawObj& model, const glm::mat4& viewProjection)
{
    const glm::mat4 toClip = viewProjection * model.modelMatrix;
    std::array<glm::vec4, 8> clip{};
    for (std::size_t i = 0; i < clip.size(); ++i) {
        clip[i] = toClip * glm::vec4(model.boundingBox.localCorners[i], 1.0f);
    }
    // Each plane as "the point is beyond it": -w > x, x > w, and so on.
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            // All eight corners must be beyond the same plane, so a box that straddles one is
            // kept. Comparing with w avoids a division that would go wrong for corners behind the
            // eye.
            const bool allBeyond = std::all_of(clip.begin(), clip.end(),
                                               [&](const glm::vec4& p) { return side * p[axis] > p.w; });
            if (allBeyond) {
                return true;
            }
        }
    }
    return false;
}

/*
 * Cuts a parametric surface into quads that can be textured from one rectangle of an atlas. First
 * come the cutting lines for a parameter, placed where the texture coordinate passes a whole
 * number and then refined to a largest step; lists for the same parameter can be merged. The
 * surface is then evaluated at the crossings of the two line lists, and the uv of a quad is
 * brought back into a single repeat before it is mapped into the rectangle.
 */
#include "atlas_surface.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Adds lines between neighbours further apart than `maxStep`, evenly.
std::vector<float> subdivided(const std::vector<float>& lines, float maxStep) {
    std::vector<float> result;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const float gap = lines[i + 1] - lines[i];
        // The small subtraction stops rounding from cutting a gap of just maxStep in two. A gap of
        // 1 with maxStep 0.4 gives 3 pieces. The absolute value lets lines run downwards too.
        const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(gap) / maxStep - 1e-4f)));
        for (int k = 0; k < pieces; ++k) {
            result.push_back(lines[i] + gap * static_cast<float>(k) / static_cast<float>(pieces));
        }
    }
    result.push_back(lines.back());
    return result;
}

}  // namespace

std::vector<float> repeatLines(float from, float to, float uvFrom, float uvTo, float maxStep) {
    std::vector<float> lines = {from};
    const float low = std::min(uvFrom, uvTo);
    const float high = std::max(uvFrom, uvTo);
    std::vector<float> crossings;
    // Edges within 1e-4 of either end are left out, since the ends are lines already. With equal
    // uv ends the loop finds no edge, so the division below cannot be by zero.
    for (float edge = std::floor(low) + 1.0f; edge < high - 1e-4f; edge += 1.0f) {
        if (edge > low + 1e-4f) {
            // For a parameter from 0 to 10 with uv from 0.5 to 2.5, the edges 1 and 2 land at 2.5
            // and 7.5.
            crossings.push_back(from + (to - from) * (edge - uvFrom) / (uvTo - uvFrom));
        }
    }
    std::sort(crossings.begin(), crossings.end(), [&](float a, float b) { return (a < b) == (from < to); });
    lines.insert(lines.end(), crossings.begin(), crossings.end());
    lines.push_back(to);
    return subdivided(lines, maxStep);
}

std::vector<float> mergeLines(std::vector<float> lines, const std::vector<float>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end(), [](float a, float b) { return std::abs(a - b) < 1e-3f; }),
                lines.end());
    return lines;
}

void addAtlasSurface(Mesh& mesh, const std::vector<float>& sLines, const std::vector<float>& tLines,
                     const SurfaceFn& surface, const UvRect& rect) {
    for (std::size_t j = 0; j + 1 < tLines.size(); ++j) {
        for (std::size_t i = 0; i + 1 < sLines.size(); ++i) {
            Vertex corners[4] = {surface(sLines[i], tLines[j]), surface(sLines[i + 1], tLines[j]),
                                 surface(sLines[i + 1], tLines[j + 1]), surface(sLines[i], tLines[j + 1])};
            glm::vec2 centre(0.0f);
            for (const Vertex& corner : corners) {
                centre += corner.uv * 0.25f;
            }
            // The centre decides the repeat because a corner may lie right on an edge. For u from
            // 1.5 to 2 the centre 1.75 gives repeat 1 and corners 0.5 and 1, while the floor of 2
            // would send that corner to the wrong side.
            const glm::vec2 repeat = glm::floor(centre);
            std::uint32_t ids[4];
            for (int k = 0; k < 4; ++k) {
                const glm::vec2 within = glm::clamp(corners[k].uv - repeat, 0.0f, 1.0f);
                corners[k].uv = rect.at(within.x, within.y);
                ids[k] = mesh.add(corners[k]);
            }
            mesh.addQuad(ids[0], ids[1], ids[2], ids[3]);
        }
    }
}

}  // namespace assetgen

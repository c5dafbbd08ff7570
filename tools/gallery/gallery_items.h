#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

// One model with its texture, moved by `offset` (section-local models stay where
// the file puts them; the cap sits on the cat's head).
struct GalleryPart {
    std::string modelPath;
    std::string texturePath;
    glm::vec3 offset{0.0f};
};

// How a picture is framed: either looking along `direction` at the parts' bounds
// from far enough to see all of them, or from a fixed eye at a fixed target.
struct GalleryView {
    bool fixedEye = false;
    glm::vec3 direction{1.0f, 0.75f, 1.3f};  // from the target toward the eye
    glm::vec3 eye{0.0f};
    glm::vec3 target{0.0f};
    float fovDegrees = 35.0f;
};

struct GalleryItem {
    std::string label;
    std::vector<GalleryPart> parts;
    GalleryView view;
};

// Every model the game opens (the course's from the section catalogue, then the
// player's), each with its own texture, followed by a few assembled views.
std::vector<GalleryItem> galleryItems();

#include "gallery_items.h"

#include "app/game_setup.h"
#include "level/catalogue.h"

#include <algorithm>

namespace {

std::string fileName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// Models that face another way than the course's usual +z, or that are best seen from inside.
GalleryView viewFor(const std::string& name) {
    GalleryView view;
    if (name == "section_tube.obj") {
        view.fixedEye = true;
        view.eye = {0.0f, 6.0f, 9.0f};
        view.target = {0.0f, 5.5f, -8.0f};
        view.fovDegrees = 60.0f;
    } else if (name == "shield.obj") {
        // The board, from down the tunnel: the entrance the model also carries lies behind the eye.
        view.fixedEye = true;
        view.eye = {0.0f, 11.4f, -0.5f};
        view.target = {0.0f, 11.4f, -8.0f};
        view.fovDegrees = 55.0f;
    } else if (name == "section_ground_gap.obj") {
        view.direction = {1.2f, 0.9f, 0.35f};
    } else if (name == "exit.obj") {
        view.direction = {0.45f, 0.35f, 1.3f};
    } else if (name == "spotlight_right.obj") {
        view.direction = {-1.0f, 0.6f, 1.0f};
    } else if (name == "cat_.obj" || name == "cap_middle.obj") {
        view.direction = {1.0f, 0.6f, -1.3f};
    }
    return view;
}

void addModels(std::vector<GalleryItem>& items) {
    std::vector<std::string> seen;
    for (const ObjectKindInfo& kind : objectKinds()) {
        if (std::find(seen.begin(), seen.end(), kind.modelPath) != seen.end()) {
            continue;
        }
        seen.emplace_back(kind.modelPath);
        const std::string name = fileName(kind.modelPath);
        items.push_back({name, {{kind.modelPath, kind.texturePath}}, viewFor(name)});
    }
    items.push_back({fileName(playerModelPath), {{playerModelPath, playerTexturePath}}, viewFor("cat_.obj")});
    items.push_back({fileName(capModelPath), {{capModelPath, capTexturePath}}, viewFor("cap_middle.obj")});
}

void addAssembledViews(std::vector<GalleryItem>& items) {
    const ObjectKindInfo& floor = objectKindInfo(ObjectKind::Floor);
    const ObjectKindInfo& tube = objectKindInfo(ObjectKind::Tube);
    const auto part = [](ObjectKind kind, glm::vec3 offset) {
        const ObjectKindInfo& info = objectKindInfo(kind);
        return GalleryPart{info.modelPath, info.texturePath, offset};
    };

    // The player wears the cap where the game draws it: 0.5 ahead of the cat's origin.
    GalleryItem cat{"cat with cap", {{playerModelPath, playerTexturePath}, {capModelPath, capTexturePath, {0, 0, -0.5f}}},
                    viewFor("cat_.obj")};
    items.push_back(cat);

    // What the player sees at the start: the start section, then the gate section with its sign.
    GalleryItem start{"start view", {}, {}};
    for (const float z : {0.0f, -17.0f, -34.0f}) {
        start.parts.push_back({floor.modelPath, floor.texturePath, {0.0f, 0.0f, z}});
        start.parts.push_back({tube.modelPath, tube.texturePath, {0.0f, 0.0f, z}});
    }
    for (const ObjectKind kind :
         {ObjectKind::CeilingPipe, ObjectKind::TitleShield, ObjectKind::MiddlePipe, ObjectKind::SpotlightLeft}) {
        start.parts.push_back(part(kind, {0.0f, 0.0f, -17.0f}));
    }
    start.parts.push_back({playerModelPath, playerTexturePath, {0.0f, 1.0f, 1.0f}});
    start.parts.push_back({capModelPath, capTexturePath, {0.0f, 1.0f, 0.5f}});
    start.view.fixedEye = true;
    start.view.eye = {0.0f, 2.5f, 7.5f};
    start.view.target = start.view.eye + glm::vec3(0.0f, -0.1247f, -0.9922f);  // pitched down by 0.125
    start.view.fovDegrees = 60.0f;
    items.push_back(start);

    const ObjectKindInfo& gap = objectKindInfo(ObjectKind::GapFloor);

    // The end of the course as the player runs up to it.
    GalleryItem exit{"exit section", {{gap.modelPath, gap.texturePath}, {tube.modelPath, tube.texturePath}}, {}};
    for (const ObjectKind kind : {ObjectKind::Water, ObjectKind::Exit, ObjectKind::ExitShield}) {
        exit.parts.push_back(part(kind, {0.0f, 0.0f, 0.0f}));
    }
    exit.view.fixedEye = true;
    exit.view.eye = {1.5f, 4.0f, 4.0f};
    exit.view.target = {0.0f, 4.5f, -16.0f};
    exit.view.fovDegrees = 60.0f;
    items.push_back(exit);

    // A water section seen from above the near edge: the pit, the water and the ramp out.
    GalleryItem water{"water section", {{gap.modelPath, gap.texturePath}, {tube.modelPath, tube.texturePath}}, {}};
    water.parts.push_back(part(ObjectKind::Water, {0.0f, 0.0f, 0.0f}));
    water.parts.push_back(part(ObjectKind::WallLamp, {0.0f, 0.0f, 0.0f}));
    water.parts.push_back(part(ObjectKind::Basketball, {2.0f, 5.0f, -14.0f}));
    water.view.fixedEye = true;
    water.view.eye = {4.5f, 6.0f, 3.0f};
    water.view.target = {-1.0f, -1.0f, -9.0f};
    water.view.fovDegrees = 60.0f;
    items.push_back(water);
}

}  // namespace

std::vector<GalleryItem> galleryItems() {
    std::vector<GalleryItem> items;
    addModels(items);
    addAssembledViews(items);
    return items;
}

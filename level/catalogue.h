#pragma once
// The building blocks of the course: the two section frames, every kind of
// object placed in a section, the light presets and the fixed start, gate and
// exit sections. Everything here is in section-local coordinates (a section
// begins at z = 0 and runs 17 units toward negative z); adding the section to
// the level moves it to its place.

#include "level/level.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

inline constexpr float sectionLength = 17.0f;

enum class ObjectKind {
    Tube,
    Floor,
    GapFloor,
    Water,
    CeilingPipe,
    TitleShield,
    MiddlePipe,
    PipeGroup,
    DoubleCeilingPipe,
    BarrelLeft,
    BarrelRight,
    BarrelMiddle,
    WallLamp,
    SpotlightLeft,
    SpotlightRight,
    Basketball,
    Exit,
    ExitShield,
};

struct ObjectKindInfo {
    ObjectKind kind;
    const char* modelPath;
    const char* texturePath;
    float transparency;
    bool checkContacts;
    const char* name;  // nullptr: the object keeps an empty name
};

// One entry per kind, in the order of ObjectKind.
const std::vector<ObjectKindInfo>& objectKinds();
const ObjectKindInfo& objectKindInfo(ObjectKind kind);

// Objects stand where their model puts them, except for the two kinds that
// take a placement value (the double ceiling pipe and the basketball).
struct CourseObject {
    std::unique_ptr<Texture> texture;
    std::unique_ptr<varn::scene::DrawObj> object;
};
CourseObject makeCourseObject(ObjectKind kind);
CourseObject makeCourseObject(ObjectKind kind, glm::vec3 placement);

// Builds the object (with a texture record of its own), names it after its
// kind, hands both to the section and adds the object to it.
varn::scene::DrawObj* addCourseObject(LevelSection& section, ObjectKind kind);
varn::scene::DrawObj* addCourseObject(LevelSection& section, ObjectKind kind, glm::vec3 placement);

enum class Frame { Plain, Gap };
// A section of length 17 with its tube and floor (the tube is loaded first).
std::unique_ptr<LevelSection> makeSection(Frame frame);

enum class LightPreset { WallLampLight, SpotFill, SpotBeam, GateSpot, GateFill, ExitLight };
enum class Side { Left, Right };
// The preset's values; the side mirrors the spot fill and spot beam only.
PointLight lightPreset(LightPreset preset, Side side = Side::Left);
PointLight* addCourseLight(LevelSection& section, LightPreset preset, Side side = Side::Left);

// The fixed sections. The course builder loads the exit's water together with
// the gate's contents and completes the exit only after the generated
// sections, so the exit comes in two halves.
struct FixedSections {
    std::unique_ptr<LevelSection> start;
    std::unique_ptr<LevelSection> gate;
    std::unique_ptr<LevelSection> exit;  // frame and water only, until completeExitSection
};
FixedSections makeFixedSections();
void completeExitSection(LevelSection& exit);

// Every file the course can open, each once, in the order of the kind table.
std::vector<std::string> catalogueModelPaths();
std::vector<std::string> catalogueTexturePaths();

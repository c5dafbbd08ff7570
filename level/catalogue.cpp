/*
 * Turns kinds and presets into the objects, lights and sections a course is made of. A kind is
 * looked up in one table, built into a texture and an object that points to it, and both are
 * handed to a LevelSection, which owns them while its lists hold raw pointers. Positions stay
 * section-local until Level::addSection shifts whatever the section holds at that moment, so a
 * section has to be filled before it is added to a level.
 */
#include "level/catalogue.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

using varn::scene::DrawObj;

namespace {

// Every ObjectKind needs its entry here, because objectKindInfo dereferences the search result
// without a test for the end. The columns are kind, model, texture, transparency, contact check
// and name. The order also decides the order of the path lists made by uniquePaths.
const std::vector<ObjectKindInfo> kindTable = {
    {ObjectKind::Tube, "../Models/section_tube.obj", "../Textures/ground_vertical.jpg", 1.0f, false, nullptr},
    {ObjectKind::Floor, "../Models/section_ground.obj", "../Textures/ground.jpg", 1.0f, false, nullptr},
    {ObjectKind::GapFloor, "../Models/section_ground_gap.obj", "../Textures/ground.jpg", 1.0f, false, nullptr},
    // Only the water of generated sections is named; the exit's stays anonymous.
    {ObjectKind::Water, "../Models/section_ground_gap_watergap.obj", "../Textures/dirty_water.jpg", 0.5f, true,
     nullptr},
    {ObjectKind::CeilingPipe, "../Models/pipe_top.obj", "../Textures/metal.jpg", 1.0f, false, nullptr},
    {ObjectKind::TitleShield, "../Models/shield.obj", "../Textures/shield_marrowgate.jpg", 1.0f, false, nullptr},
    {ObjectKind::MiddlePipe, "../Models/pipe_middle.obj", "../Textures/rusty_pipe.jpg", 1.0f, true, nullptr},
    {ObjectKind::PipeGroup, "../Models/pipe_middle_3.obj", "../Textures/rusty_pipe.jpg", 1.0f, true, nullptr},
    {ObjectKind::DoubleCeilingPipe, "../Models/pipe_top_double.obj", "../Textures/rusty_pipe.jpg", 1.0f, true,
     nullptr},
    {ObjectKind::BarrelLeft, "../Models/fass_links.obj", "../Textures/fass.jpg", 1.0f, true, nullptr},
    {ObjectKind::BarrelRight, "../Models/fass_rechts.obj", "../Textures/fass.jpg", 1.0f, true, nullptr},
    {ObjectKind::BarrelMiddle, "../Models/fass_mitte.obj", "../Textures/fass.jpg", 1.0f, true, nullptr},
    {ObjectKind::WallLamp, "../Models/lamp_left.obj", "../Textures/texture_lamp.jpg", 1.0f, true, nullptr},
    {ObjectKind::SpotlightLeft, "../Models/spotlight_left.obj", "../Textures/texture_lamp.jpg", 1.0f, true, nullptr},
    {ObjectKind::SpotlightRight, "../Models/spotlight_right.obj", "../Textures/texture_lamp.jpg", 1.0f, true,
     nullptr},
    // The one transparency above 1; the renderer passes it to the shader as it is.
    {ObjectKind::Basketball, "../Models/basketball.obj", "../Textures/basketball.png", 2.7f, true, "collect_item"},
    {ObjectKind::Exit, "../Models/exit.obj", "../Textures/rusty_pipe.jpg", 1.0f, true, nullptr},
    {ObjectKind::ExitShield, "../Models/exit_shield.obj", "../Textures/exit_texture.jpg", 1.0f, true, nullptr},
};

// Only the linear term of the attenuation is set, so the presets differ in nothing but these six
// arguments. The position is section-local; Level::addSection later shifts its z.
PointLight light(glm::vec3 position, glm::vec4 diffuse, glm::vec4 specular, float linearAttenuation,
                 float spotCutoff, glm::vec3 spotDirection)
{
    PointLight made;
    made.position = position;
    made.diffuse = diffuse;
    made.specular = specular;
    made.constantAttenuation = 0.0f;
    made.linearAttenuation = linearAttenuation;
    made.quadraticAttenuation = 0.0f;
    made.spotCutoff = spotCutoff;
    made.spotExponent = 0.1f;
    made.spotDirection = spotDirection;
    made.intensity = 0.0f;
    return made;
}

// A cut-off of 100 keeps a light out of the shadow choice.
constexpr float noShadow = 100.0f;

// Only the colour channels follow the level, which may exceed 1; alpha stays 1.
glm::vec4 grey(float level) { return glm::vec4(level, level, level, 1.0f); }

// The member pointer picks the column, so one loop serves models and textures. The list holds
// std::string, so the search compares text and not addresses: rusty_pipe.jpg stands in four
// entries and is returned once, at the place of its first use.
std::vector<std::string> uniquePaths(const char* ObjectKindInfo::*path)
{
    std::vector<std::string> paths;
    for (const ObjectKindInfo& info : kindTable) {
        if (std::find(paths.begin(), paths.end(), info.*path) == paths.end()) {
            paths.emplace_back(info.*path);
        }
    }
    return paths;
}

CourseObject build(ObjectKind kind, const glm::mat4& modelMatrix)
{
    const ObjectKindInfo& info = objectKindInfo(kind);
    CourseObject made;
    // The texture comes first because the object is given a raw pointer to it. CourseObject
    // declares them in the same order, so an object that is dropped unused goes before its
    // texture.
    made.texture = std::make_unique<Texture>(info.texturePath, info.transparency);
    made.object = std::make_unique<DrawObj>(modelMatrix, info.modelPath, made.texture.get(), false,
                                            info.checkContacts);
    if (info.name) {
        made.object->name = info.name;
    }
    return made;
}

// Moving the owners into the section does not move what they point to, so the returned pointer
// stays good for as long as the section keeps the object. The section needs both calls: keep only
// takes ownership, addObject only lists.
DrawObj* keepAndAdd(LevelSection& section, CourseObject made)
{
    DrawObj* object = section.keep(std::move(made.object), std::move(made.texture));
    section.addObject(object);
    return object;
}

}  // namespace

const std::vector<ObjectKindInfo>& objectKinds() { return kindTable; }

const ObjectKindInfo& objectKindInfo(ObjectKind kind)
{
    const auto found = std::find_if(kindTable.begin(), kindTable.end(),
                                    [kind](const ObjectKindInfo& info) { return info.kind == kind; });
    return *found;
}

CourseObject makeCourseObject(ObjectKind kind) { return build(kind, glm::mat4(1.0f)); }

CourseObject makeCourseObject(ObjectKind kind, glm::vec3 placement)
{
    // The placement and the later shift by addSection add up: z = 3 in a section that begins at
    // -51 ends at -48.
    return build(kind, glm::translate(glm::mat4(1.0f), placement));
}

DrawObj* addCourseObject(LevelSection& section, ObjectKind kind)
{
    return keepAndAdd(section, makeCourseObject(kind));
}

DrawObj* addCourseObject(LevelSection& section, ObjectKind kind, glm::vec3 placement)
{
    return keepAndAdd(section, makeCourseObject(kind, placement));
}

std::unique_ptr<LevelSection> makeSection(Frame frame)
{
    CourseObject tube = makeCourseObject(ObjectKind::Tube);
    CourseObject floor = makeCourseObject(frame == Frame::Gap ? ObjectKind::GapFloor : ObjectKind::Floor);
    // The constructor already lists floor and tube among the section's objects, so they are only
    // passed to keep below; addObject as well would list them twice and shift them twice in
    // Level::addSection. The raw pointers are taken here, before the moves empty the owners.
    auto section = std::make_unique<LevelSection>(sectionLength, floor.object.get(), tube.object.get());
    section->keep(std::move(floor.object), std::move(floor.texture));
    section->keep(std::move(tube.object), std::move(tube.texture));
    return section;
}

PointLight lightPreset(LightPreset preset, Side side)
{
    // Flips x alone: on the left the spot sits at x = -6 and points toward positive x, on the
    // right at x = 6 and points toward negative x. Presets that use neither spotPosition nor
    // spotDirection ignore the side.
    const float mirror = side == Side::Left ? 1.0f : -1.0f;
    const glm::vec3 spotPosition(-6.0f * mirror, 5.0f, 0.0f);
    const glm::vec3 spotDirection(1.0f * mirror, -0.6f, 0.0f);
    const glm::vec3 wallDirection(-1.0f, -0.4f, 0.0f);
    switch (preset) {
    case LightPreset::WallLampLight:
        return light({-6.0f, 5.0f, 0.0f}, grey(2.0f), grey(10.0f), 0.5f, noShadow, wallDirection);
    case LightPreset::SpotFill:
        return light(spotPosition, grey(2.0f), grey(12.0f), 0.5f, noShadow, spotDirection);
    // Shares position and direction with SpotFill, but its cut-off of 50 instead of noShadow
    // leaves it in the shadow choice.
    case LightPreset::SpotBeam:
        return light(spotPosition, grey(4.0f), grey(10.0f), 0.5f, 50.0f, spotDirection);
    case LightPreset::GateSpot:
        return light({-6.0f, 4.0f, 0.0f}, grey(10.0f), grey(3.3f), 1.5f, 40.0f, {1.0f, -0.1f, -0.4f});
    case LightPreset::GateFill:
        return light({-6.0f, 5.0f, 0.0f}, grey(2.0f), grey(0.1f), 0.5f, noShadow, wallDirection);
    case LightPreset::ExitLight:
        return light({0.0f, 10.0f, -17.0f}, {1.0f, 2.0f, 1.0f, 1.0f}, grey(2.0f), 0.5f, noShadow, wallDirection);
    }
    // Reached only by a value that is none of the enumerators; it gives a default light.
    return PointLight{};
}

PointLight* addCourseLight(LevelSection& section, LightPreset preset, Side side)
{
    // The section owns this copy, and addSection moves it through the same pointer, so the preset
    // itself stays section-local.
    PointLight* added = section.keep(std::make_unique<PointLight>(lightPreset(preset, side)));
    section.addLight(added);
    return added;
}

FixedSections makeFixedSections()
{
    FixedSections fixed;
    fixed.start = makeSection(Frame::Plain);
    fixed.gate = makeSection(Frame::Plain);
    fixed.exit = makeSection(Frame::Gap);

    addCourseObject(*fixed.gate, ObjectKind::CeilingPipe);
    addCourseObject(*fixed.gate, ObjectKind::TitleShield);
    addCourseObject(*fixed.gate, ObjectKind::MiddlePipe);
    addCourseObject(*fixed.exit, ObjectKind::Water);
    addCourseLight(*fixed.gate, LightPreset::GateSpot);
    addCourseLight(*fixed.gate, LightPreset::GateFill);
    addCourseObject(*fixed.gate, ObjectKind::SpotlightLeft);
    return fixed;
}

// Call it before the exit joins the level, since objects and lights added later would miss the
// shift to the section's place. The exit light at local z = -17 lies at the section's far end:
// with the exit beginning at -442 it ends up at -459.
void completeExitSection(LevelSection& exit)
{
    addCourseLight(exit, LightPreset::ExitLight);
    addCourseObject(exit, ObjectKind::Exit);
    addCourseObject(exit, ObjectKind::ExitShield);
}

std::vector<std::string> catalogueModelPaths() { return uniquePaths(&ObjectKindInfo::modelPath); }

std::vector<std::string> catalogueTexturePaths() { return uniquePaths(&ObjectKindInfo::texturePath); }

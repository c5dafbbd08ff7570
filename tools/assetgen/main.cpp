// Writes every model and picture the game opens into a runtime tree, or the
// desktop icon in every size into an icon theme folder:
//   assetgen <runtimeDir>         ->  <runtimeDir>/Models/*.obj, <runtimeDir>/Textures/*
//   assetgen --icons <themeDir>   ->  <themeDir>/<size>x<size>/apps/marrowgate.png
// Everything is computed from fixed seeds, so each run writes the same bytes.

#include "icon.h"
#include "models.h"
#include "obj_writer.h"
#include "textures.h"

#include <FreeImage.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#ifndef ASSETGEN_FONT
// Used only when the build does not define its own path. Both sign painters get this font.
#define ASSETGEN_FONT "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
#endif

namespace {

using namespace assetgen;

// One output file and the function that makes its mesh. The function is kept rather than the mesh,
// so a model is built only when its turn to be written comes.
struct ModelFile {
    const char* name;
    std::function<Mesh()> build;
};

// The extension in the name matters here: it selects the format the picture is saved in.
struct TextureFile {
    const char* name;
    std::function<Image()> paint;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Models that exist in several positions or sides share one builder, and a lambda
// fixes its argument.
const std::vector<ModelFile>& modelFiles() {
    static const std::vector<ModelFile> files = {
        {"section_tube.obj", buildTube},
        {"section_ground.obj", buildFloor},
        {"section_ground_gap.obj", buildGapFloor},
        {"section_ground_gap_watergap.obj", buildWater},
        {"pipe_top.obj", buildCeilingPipe},
        {"shield.obj", buildTitleShield},
        {"pipe_middle.obj", buildMiddlePipe},
        {"pipe_middle_3.obj", buildPipeGroup},
        {"pipe_top_double.obj", buildDoubleCeilingPipe},
        {"fass_links.obj", [] { return buildBarrel(-4.0f); }},
        {"fass_rechts.obj", [] { return buildBarrel(4.0f); }},
        {"fass_mitte.obj", [] { return buildBarrel(0.0f); }},
        {"lamp_left.obj", buildWallLamp},
        {"spotlight_left.obj", [] { return buildSpotlight(-1.0f); }},
        {"spotlight_right.obj", [] { return buildSpotlight(1.0f); }},
        {"basketball.obj", buildBasketball},
        {"exit.obj", buildExit},
        {"exit_shield.obj", buildExitShield},
        {"cat_.obj", buildCat},
        {"cap_middle.obj", buildCap},
    };
    return files;
}

// The lambdas for the two signs supply the font path, so that these painters fit the same
// argument-free type as the others.
const std::vector<TextureFile>& textureFiles() {
    static const std::vector<TextureFile> files = {
        {"ground_vertical.jpg", paintBrickWall},
        {"ground.jpg", paintCobbles},
        {"dirty_water.jpg", paintDirtyWater},
        {"metal.jpg", paintBrushedMetal},
        {"shield_marrowgate.jpg", [] { return paintTitleSign(ASSETGEN_FONT); }},
        {"rusty_pipe.jpg", paintRustyMetal},
        {"fass.jpg", paintBarrelStaves},
        {"texture_lamp.jpg", paintLamp},
        {"basketball.png", paintBasketball},
        {"exit_texture.jpg", [] { return paintExitSign(ASSETGEN_FONT); }},
        {"black_fur.png", paintBlackFur},
        {"cap_red.jpg", paintCapCloth},
    };
    return files;
}

// The length test must come first: for a text shorter than the tail the subtraction would wrap to
// a huge position and compare would throw. The match is case-sensitive, so ".PNG" does not count
// as ".png".
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool writeModels(const std::filesystem::path& folder) {
    bool ok = true;
    for (const ModelFile& file : modelFiles()) {
        // The write stands to the left of ok, so it still runs after an earlier failure. One run
        // thus reports every model that cannot be written, and the result stays false.
        ok = writeObj(file.build(), (folder / file.name).string(), std::string(file.name) + ", made by assetgen") && ok;
    }
    return ok;
}

bool writeTextures(const std::filesystem::path& folder) {
    bool ok = true;
    for (const TextureFile& file : textureFiles()) {
        const std::string path = (folder / file.name).string();
        const Image image = file.paint();
        // "basketball.png" is saved without loss, "fass.jpg" as JPEG. As with the models, a
        // failure does not stop the textures after it.
        ok = (endsWith(path, ".png") ? savePng(image, path) : saveJpeg(image, path)) && ok;
    }
    return ok;
}

bool writeIcons(const std::filesystem::path& theme) {
    bool ok = true;
    for (const int size : iconSizes) {
        // Size 48 gives the folder "48x48/apps" under the theme.
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = theme / name / "apps";
        std::error_code error;
        // Folders that already exist are no error, so icons can be written over those of an
        // earlier run.
        std::filesystem::create_directories(folder, error);
        // If the folder could not be made, this size is neither painted nor saved, but the loop
        // goes on to the next one.
        ok = !error && savePng(paintIcon(size), (folder / "marrowgate.png").string()) && ok;
    }
    return ok;
}

// Returns 2 so that a caller can tell a wrong command line from a failed run, which returns 1.
int usage() {
    std::cerr << "usage: assetgen <runtimeDir>\n"
                 "       assetgen --icons <themeDir>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The argument count is tested before argv[1] is read, as there may be no such argument.
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        // FreeImage is started before the first bitmap and shut down after the last one has been
        // released inside the save calls. TRUE limits it to its built-in and local plugins.
        FreeImage_Initialise(TRUE);
        const bool ok = writeIcons(argv[2]);
        FreeImage_DeInitialise();
        return ok ? 0 : 1;
    }
    if (argc != 2) {
        return usage();
    }
    const std::filesystem::path root(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(root / "Models", error);
    std::filesystem::create_directories(root / "Textures", error);
    if (error) {
        std::cerr << "assetgen: cannot create " << root.string() << ": " << error.message() << '\n';
        return 1;
    }
    // The signs need their letters; without the font they would come out blank.
    if (!std::filesystem::is_regular_file(ASSETGEN_FONT)) {
        // Only textures use the font, but stopping here, ahead of the models, means a missing font
        // leaves no half-written set of files.
        std::cerr << "assetgen: font not found: " << ASSETGEN_FONT << '\n';
        return 1;
    }
    FreeImage_Initialise(TRUE);
    // Textures are not started when a model failed, since the run then counts as failed anyway.
    const bool ok = writeModels(root / "Models") && writeTextures(root / "Textures");
    FreeImage_DeInitialise();
    return ok ? 0 : 1;
}

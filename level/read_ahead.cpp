/*
 * Gathers the catalogue's paths, adds the player's and the cap's, and hands every model to
 * importModelAhead before the first picture goes to decodePictureAhead.
 */
#include "level/read_ahead.h"

#include "app/game_setup.h"
#include "level/catalogue.h"
#include "render/texture.h"
#include "scene/model_cache.h"

#include <string>
#include <vector>

void readGameFilesAhead()
{
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the reading starts, so a pass cut short by an exception is not repeated.
    done = true;
    std::vector<std::string> models = catalogueModelPaths();
    models.emplace_back(playerModelPath);
    models.emplace_back(capModelPath);
    for (const std::string& path : models) {
        importModelAhead(path.c_str());
    }
    std::vector<std::string> pictures = catalogueTexturePaths();
    pictures.emplace_back(playerTexturePath);
    pictures.emplace_back(capTexturePath);
    for (const std::string& path : pictures) {
        decodePictureAhead(path.c_str());
    }
}

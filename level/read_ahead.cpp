#include "level/read_ahead.h"

#include "app/game_setup.h"
#include "level/catalogue.h"
#include "render/texture.h"
#include "scene/model_cache.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::thread reader;
std::atomic<bool> stopReading{false};

// Models in the order the course builder asks for them, the player's last,
// then the pictures: the importer's large line buffer is then allocated
// again and again in one place instead of between decoded pictures.
void readFiles(const std::vector<std::string>& models, const std::vector<std::string>& pictures)
{
    for (const std::string& path : models) {
        if (stopReading) {
            return;
        }
        importModelAhead(path.c_str());
    }
    for (const std::string& path : pictures) {
        if (stopReading) {
            return;
        }
        decodePictureAhead(path.c_str());
    }
}

// Runs before the caches the thread fills go: they are constructed before
// main, this is registered during it.
void stopReader()
{
    stopReading = true;
    if (reader.joinable()) {
        reader.join();
    }
}

}  // namespace

void readGameFilesAhead()
{
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    std::vector<std::string> models = catalogueModelPaths();
    models.emplace_back(playerModelPath);
    models.emplace_back(capModelPath);
    std::vector<std::string> pictures = catalogueTexturePaths();
    pictures.emplace_back(playerTexturePath);
    pictures.emplace_back(capTexturePath);
    if (std::atexit(stopReader) != 0) {
        return;  // without a way to stop it at the end, the setup reads everything itself
    }
    try {
        reader = std::thread(readFiles, std::move(models), std::move(pictures));
    } catch (const std::system_error&) {
        // No thread to be had: the setup reads every file itself, as it can.
    }
}

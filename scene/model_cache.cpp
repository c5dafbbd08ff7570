/*
 * Keeps imported models in a map keyed by the path text, each with the file stamp read just before
 * its import. Both entry points take the stamp first and share one lookup; they differ in the
 * loader they pass on. The map has no lock, so calls must come one at a time.
 */
#include "scene/model_cache.h"

#include "scene/file_stamp.h"
#include "scene/model_import.h"

#include <map>
#include <string>

namespace {

struct CachedModel {
    FileStamp stamp;
    std::shared_ptr<const ModelData> data;
};

std::map<std::string, CachedModel> models;

using Loader = bool (*)(const char*, std::vector<std::uint16_t>&, std::vector<glm::vec3>&, std::vector<glm::vec2>&,
                        std::vector<glm::vec3>&);

std::shared_ptr<const ModelData> import(const char* path, Loader load)
{
    auto data = std::make_shared<ModelData>();
    if (!load(path, data->indices, data->positions, data->uvs, data->normals)) {
        return nullptr;
    }
    return data;
}

// The cached import if the file is unchanged, else a new one (kept when it worked).
std::shared_ptr<const ModelData> cachedImport(const char* path, const FileStamp& stamp, Loader load)
{
    const auto found = models.find(path);
    if (found != models.end() && found->second.stamp == stamp) {
        return found->second.data;
    }
    std::shared_ptr<const ModelData> data = import(path, load);
    if (data) {
        // Overwrites an entry whose stamp no longer matches; holders of the old data keep it alive
        // through their own shared_ptr.
        models[path] = CachedModel{stamp, data};
    }
    return data;
}

}  // namespace

std::shared_ptr<const ModelData> importModelOnce(const char* path)
{
    FileStamp stamp;
    if (!readFileStamp(path, stamp)) {
        return import(path, loadModel);  // the importer reports the missing file
    }
    return cachedImport(path, stamp, loadModel);
}

void importModelAhead(const char* path)
{
    FileStamp stamp;
    if (readFileStamp(path, stamp)) {
        cachedImport(path, stamp, loadModelQuietly);
    }
}

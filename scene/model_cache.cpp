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

std::map<std::string, CachedModel>& cache()
{
    static std::map<std::string, CachedModel> models;
    return models;
}

std::shared_ptr<const ModelData> import(const char* path)
{
    auto data = std::make_shared<ModelData>();
    if (!loadModel(path, data->indices, data->positions, data->uvs, data->normals)) {
        return nullptr;
    }
    return data;
}

}  // namespace

std::shared_ptr<const ModelData> importModelOnce(const char* path)
{
    FileStamp stamp;
    if (!readFileStamp(path, stamp)) {
        return import(path);  // the importer reports the missing file
    }
    const auto found = cache().find(path);
    if (found != cache().end() && found->second.stamp == stamp) {
        return found->second.data;
    }
    std::shared_ptr<const ModelData> data = import(path);
    if (data) {
        cache()[path] = CachedModel{stamp, data};
    }
    return data;
}

/*
 * Gathers loadModel's result and the lists it fills in one value.
 */
#include "support/imported_model.h"

#include "scene/model_import.h"

Imported import(const std::string& path)
{
    Imported model;
    model.ok = loadModel(path.c_str(), model.indices, model.positions, model.uvs, model.normals);
    return model;
}

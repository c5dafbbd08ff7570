#pragma once
// Every model file is imported once per process: the course places the same
// few files well over a hundred times, and a restart places them all again.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

// The first mesh of a file as loadModel lays it out.
struct ModelData {
    std::vector<std::uint16_t> indices;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
};

// The imported file, shared by everyone who asks for the same path. A file
// that changed on disk since its import is imported again. A file that cannot
// be imported is never kept: each request prints the importer's message and
// gets nullptr, as every loadModel call would.
std::shared_ptr<const ModelData> importModelOnce(const char* path);

// Imports the file into the cache now, ahead of its use, without a word: a
// file that cannot be imported is left for importModelOnce to report.
void importModelAhead(const char* path);

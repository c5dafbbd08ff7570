#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

// Appends the first mesh of a model file as flat lists, one vertex per face
// corner. Returns false, with the lists untouched, when the file cannot be
// imported; the importer's message then goes to standard error.
bool loadModel(const char* path, std::vector<std::uint16_t>& indices, std::vector<glm::vec3>& positions,
               std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals);
// The same without a word on failure: for reading a file ahead of its use,
// which reports a bad file itself when it comes to it.
bool loadModelQuietly(const char* path, std::vector<std::uint16_t>& indices, std::vector<glm::vec3>& positions,
                      std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals);

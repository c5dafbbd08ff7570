#include "scene/model_import.h"

#include "app/console.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <iostream>

namespace {

bool isTriangle(const aiFace& face) { return face.mNumIndices >= 3; }

bool hasTriangle(const aiMesh& mesh)
{
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        if (isTriangle(mesh.mFaces[f])) {
            return true;
        }
    }
    return false;
}

// The scene objects draw the position list in order and build their collision
// mesh from consecutive triples, so every triangle corner gets a vertex of its
// own. The importer already lays most files out that way (then this is a plain
// copy in vertex order), but it shares the corners of a triangulated quad
// between its two triangles: those are spread out here.
template <typename Out, typename Convert>
void appendPerCorner(const aiMesh& mesh, std::vector<Out>& out, Convert convert)
{
    out.reserve(out.size() + 3u * mesh.mNumFaces);
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (!isTriangle(face)) {
            continue;  // a point or a line: reading three corners would run past it
        }
        for (unsigned int corner = 0; corner < 3; ++corner) {
            out.push_back(convert(face.mIndices[corner]));
        }
    }
}

void appendMesh(const aiMesh& mesh, std::vector<std::uint16_t>& indices, std::vector<glm::vec3>& positions,
                std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals)
{
    const std::size_t firstCorner = positions.size();
    appendPerCorner(mesh, positions, [&mesh](unsigned int i) {
        const aiVector3D& v = mesh.mVertices[i];
        return glm::vec3(v.x, v.y, v.z);
    });
    if (mesh.mTextureCoords[0] != nullptr && mesh.mNumVertices > 0) {
        appendPerCorner(mesh, uvs, [&mesh](unsigned int i) {
            const aiVector3D& t = mesh.mTextureCoords[0][i];
            return glm::vec2(t.x, t.y);
        });
    }
    if (mesh.mNormals != nullptr && mesh.mNumVertices > 0) {
        appendPerCorner(mesh, normals, [&mesh](unsigned int i) {
            const aiVector3D& n = mesh.mNormals[i];
            return glm::vec3(n.x, n.y, n.z);
        });
    } else {
        normals.emplace_back(0.0f, 0.0f, 0.0f);
    }
    // Index k names vertex k now; values above 65535 keep their low 16 bits.
    const std::size_t cornerCount = positions.size() - firstCorner;
    indices.reserve(indices.size() + cornerCount);
    for (std::size_t k = 0; k < cornerCount; ++k) {
        indices.push_back(static_cast<std::uint16_t>(k));
    }
}

}  // namespace

namespace {

// The first mesh of the file appended, or nullptr when the importer failed;
// its message is then in the importer.
bool importFirstMesh(Assimp::Importer& importer, const char* path, std::vector<std::uint16_t>& indices,
                     std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals)
{
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_SortByPType);
    if (scene == nullptr) {
        return false;
    }
    // A file without any mesh, or whose first mesh holds only points or lines,
    // is a valid import of nothing: the object built from it stays empty and
    // draws nothing, rather than drawing or colliding with stray points.
    if (scene->mNumMeshes == 0 || scene->mMeshes == nullptr || !hasTriangle(*scene->mMeshes[0])) {
        return true;
    }
    appendMesh(*scene->mMeshes[0], indices, positions, uvs, normals);
    return true;
}

}  // namespace

bool loadModel(const char* path, std::vector<std::uint16_t>& indices, std::vector<glm::vec3>& positions,
               std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals)
{
    Assimp::Importer importer;
    if (!importFirstMesh(importer, path, indices, positions, uvs, normals)) {
        std::cerr << importer.GetErrorString();
        std::cerr.flush();
        consolePause();
        return false;
    }
    return true;
}

bool loadModelQuietly(const char* path, std::vector<std::uint16_t>& indices, std::vector<glm::vec3>& positions,
                      std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals)
{
    Assimp::Importer importer;
    return importFirstMesh(importer, path, indices, positions, uvs, normals);
}

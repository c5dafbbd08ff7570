#include "scene/draw_obj.h"

#include "app/game_setup.h"
#include "render/shader_program.h"
#include "render/texture.h"
#include "scene/frustum.h"
#include "scene/model_cache.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>

namespace varn::scene {

float spinAngle = 0.0f;

namespace {

// The scene shaders pin these locations; the fallbacks serve an object built
// before any scene program exists.
constexpr GLint fallbackPositionLocation = 0;
constexpr GLint fallbackNormalsLocation = 1;
constexpr GLint fallbackUvLocation = 2;

GLint attributeLocation(const ShaderProgram* shader, const char* attribute, GLint fallback)
{
    if (shader == nullptr) {
        return fallback;
    }
    return glGetAttribLocation(shader->program, attribute);
}

template <typename Element>
GLuint uploadArrayBuffer(const std::vector<Element>& data)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Element)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

}  // namespace

// The buffers of one imported model file.
struct ModelBuffers {
    GLuint position = 0;
    GLuint normal = 0;
    GLuint uv = 0;

    ModelBuffers() = default;
    ~ModelBuffers()
    {
        glDeleteBuffers(1, &position);
        glDeleteBuffers(1, &normal);
        glDeleteBuffers(1, &uv);
    }
    ModelBuffers(const ModelBuffers&) = delete;
    ModelBuffers& operator=(const ModelBuffers&) = delete;
};

namespace {

std::shared_ptr<const ModelBuffers> uploadBuffers(const ModelData& model)
{
    auto buffers = std::make_shared<ModelBuffers>();
    buffers->position = uploadArrayBuffer(model.positions);
    // A model without normals imports a single zero normal; a buffer that
    // short would be read past its end, so such a model gets no buffer and
    // its "normals" attribute is fed a constant instead.
    const bool normalsCoverVertices = !model.positions.empty() && model.normals.size() == model.positions.size();
    if (normalsCoverVertices) {
        buffers->normal = uploadArrayBuffer(model.normals);
    }
    if (!model.uvs.empty()) {
        buffers->uv = uploadArrayBuffer(model.uvs);
    }
    return buffers;
}

// Objects of one model file share its buffers while any of them lives: the
// course places the same few files well over a hundred times, and a restart
// takes them over from the previous game instead of uploading them again.
struct Uploaded {
    std::weak_ptr<const ModelData> model;
    std::weak_ptr<const ModelBuffers> buffers;
};

std::map<const ModelData*, Uploaded>& uploadedModels()
{
    static std::map<const ModelData*, Uploaded> uploads;
    return uploads;
}

std::shared_ptr<const ModelBuffers> sharedBuffers(const std::shared_ptr<const ModelData>& model)
{
    Uploaded& entry = uploadedModels()[model.get()];
    std::shared_ptr<const ModelBuffers> buffers = entry.buffers.lock();
    // The address alone could name a newer import made where an old one was.
    if (!buffers || entry.model.lock() != model) {
        buffers = uploadBuffers(*model);
        entry = Uploaded{model, buffers};
    }
    return buffers;
}

void attachArray(GLuint buffer, GLint location, GLint components)
{
    if (location < 0) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// Spin updates are summed in double and kept as float, so that many small
// steps do not drift from what a player sees on other machines.
void addSpin(float factor, float deltaTime)
{
    spinAngle = static_cast<float>(static_cast<double>(factor) * static_cast<double>(deltaTime) +
                                   static_cast<double>(spinAngle));
}

// The constant for a missing attribute is context state, not vertex-array
// state, and any draw with that attribute's array enabled leaves it undefined:
// it is set again before each draw of an object that needs it.
void setMissingAttributes(const DrawObj& object)
{
    if (object.normalBuffer == 0) {
        const GLint location = attributeLocation(object.sceneShader, "normals", fallbackNormalsLocation);
        if (location >= 0) {
            glVertexAttrib3f(static_cast<GLuint>(location), 0.0f, 0.0f, 0.0f);
        }
    }
    if (object.uvBuffer == 0) {
        const GLint location = attributeLocation(object.sceneShader, "uv", fallbackUvLocation);
        if (location >= 0) {
            glVertexAttrib2f(static_cast<GLuint>(location), 0.0f, 0.0f);
        }
    }
}

// An object whose model gave no triangles issues no draw call at all.
void drawArrays(const DrawObj& object)
{
    if (object.vertexCount <= 0) {
        return;
    }
    glBindVertexArray(object.vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, object.vertexCount);
    glBindVertexArray(0);
}

glm::mat4 toMatrix(const btTransform& transform)
{
    btScalar elements[16];
    transform.getOpenGLMatrix(elements);
    glm::mat4 matrix(1.0f);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            matrix[column][row] = static_cast<float>(elements[column * 4 + row]);
        }
    }
    return matrix;
}

}  // namespace

DrawObj::DrawObj(const glm::mat4& initialModelMatrix, const char* modelPath, Texture* objectTexture, bool dynamic,
                 bool contacts)
    : SceneObject(initialModelMatrix),
      checkContacts(contacts),
      isDynamic(dynamic),
      sceneShader(normalsProgram),
      depthShader(depthProgram),
      texture(objectTexture),
      frustum(viewFrustum)
{
    std::cout << "load model " << modelPath << "\n";
    // The file is imported once per process; every object keeps its own
    // copy of the positions and its own buffers.
    static const ModelData nothingImported;
    const std::shared_ptr<const ModelData> imported = importModelOnce(modelPath);
    const ModelData& model = imported ? *imported : nothingImported;
    positions = model.positions;
    vertexCount = static_cast<GLint>(model.indices.size());

    buffers = imported ? sharedBuffers(imported) : uploadBuffers(nothingImported);
    positionBuffer = buffers->position;
    normalBuffer = buffers->normal;
    uvBuffer = buffers->uv;
    if (model.uvs.empty()) {
        std::cout << " UVS = empty: " << model.uvs.size() << "\n";
    }

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    attachArray(positionBuffer, attributeLocation(sceneShader, "position", fallbackPositionLocation), 3);
    boundingBox = BoundingBox{};
    boundingBox.fitToVertices(positions);
    if (normalBuffer != 0) {
        attachArray(normalBuffer, attributeLocation(sceneShader, "normals", fallbackNormalsLocation), 3);
    }
    if (uvBuffer != 0) {
        attachArray(uvBuffer, attributeLocation(sceneShader, "uv", fallbackUvLocation), 2);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    setMissingAttributes(*this);
}

DrawObj::~DrawObj() { glDeleteVertexArrays(1, &vertexArray); }

void DrawObj::update(float deltaTime)
{
    // Without a body (not made yet, or already freed) the object stays where
    // its transforms put it.
    if (rigidBody != nullptr && rigidBody->getMotionState() != nullptr) {
        btTransform bodyTransform;
        rigidBody->getMotionState()->getWorldTransform(bodyTransform);
        modelMatrix = toMatrix(bodyTransform);
    }
    boundingBox.applyTransform(modelMatrix);

    if (name == "collect_item") {
        setModelMatrix(modelMatrix);
        translate(glm::vec3(0.0f, 0.0f, -0.5f));
        addSpin(0.25f, deltaTime);
        rotate(spinAngle);
    }

    for (DrawObj* child : children) {
        if (child->name == "cap") {
            child->setModelMatrix(modelMatrix);
            child->translate(glm::vec3(0.0f, 0.0f, -0.5f));
            addSpin(1.15f, deltaTime);
            child->rotate(spinAngle);
        }
        if (sceneShader != nullptr) {
            glUniformMatrix4fv(sceneShader->uniformLocation("modelMatrix"), 1, GL_FALSE,
                               glm::value_ptr(child->modelMatrix));
        }
        child->bindTexture();
        // The cap samples with the player's chosen filters, as every model does.
        applySamplingQuality(textureSamplingQuality, mipMappingQuality);
        child->draw();
    }
}

void DrawObj::draw()
{
    boundingBox.applyTransform(modelMatrix);
    if (frustum != nullptr && frustum->boxInFrustum(boundingBox) == OUTSIDE) {
        return;
    }
    setMissingAttributes(*this);
    drawArrays(*this);
}

void DrawObj::rotate(float angle) { modelMatrix = glm::rotate(modelMatrix, angle, glm::vec3(0.0f, 1.0f, 0.0f)); }

Texture* DrawObj::getTexture() { return texture; }

void DrawObj::bindTexture()
{
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->id : 0);
}

void DrawObj::drawDepth()
{
    if (depthShader != nullptr) {
        glUniformMatrix4fv(depthShader->uniformLocation("modelMatrix"), 1, GL_FALSE, glm::value_ptr(modelMatrix));
    }
    drawArrays(*this);
}

void DrawObj::translate(glm::vec3 offset) { modelMatrix = glm::translate(modelMatrix, offset); }

void DrawObj::setRotationY(float angle)
{
    modelMatrix[0][0] = std::cos(angle);
    modelMatrix[0][2] = std::sin(-angle);
    modelMatrix[1][1] = 1.0f;
    modelMatrix[2][0] = std::sin(angle);
    modelMatrix[2][2] = std::cos(angle);
}

void DrawObj::addChild(DrawObj* child) { children.push_back(child); }

std::vector<DrawObj*> DrawObj::getChildren() { return children; }

void DrawObj::setModelMatrix(const glm::mat4& matrix) { modelMatrix = matrix; }

void holdLiveModelBuffers(std::vector<std::shared_ptr<const void>>& held)
{
    for (const auto& [model, uploaded] : uploadedModels()) {
        if (std::shared_ptr<const ModelBuffers> buffers = uploaded.buffers.lock()) {
            held.push_back(std::move(buffers));
        }
    }
}

}  // namespace varn::scene

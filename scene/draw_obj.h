#pragma once

#include "scene/scene_object.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class btRigidBody;
class btBvhTriangleMeshShape;
struct ShaderProgram;
struct Texture;
struct Frustum;

namespace varn::scene {

// The spin shared by every basketball and the cap; each update of one of them
// turns all later ones further.
extern float spinAngle;

struct ModelBuffers;

// Whether the frame's shadow light can reach an object, as the renderer last
// worked it out (render/shadow_reach.h), and what for: an object that stands
// still keeps its verdict for as long as the light does.
struct ShadowReachVerdict {
    bool known = false;
    bool reaches = true;
    glm::mat4 modelMatrix{1.0f};
    glm::mat4 lightSpace{1.0f};
    glm::vec3 lightPosition{0.0f};
    glm::vec3 spotDirection{0.0f};
    float spotCutoff = 0.0f;
};

// A drawable object built from one model file and one texture. It owns its
// vertex array and shares its GL buffers with the other objects built from the
// same file (they go with the last of them); the texture, the children, the
// frustum, the shader programs and the rigid body belong to whoever built the object.
class DrawObj : public SceneObject {
public:
    DrawObj(const glm::mat4& initialModelMatrix, const char* modelPath, Texture* objectTexture, bool dynamic,
            bool contacts);
    ~DrawObj() override;
    DrawObj(const DrawObj&) = delete;
    DrawObj& operator=(const DrawObj&) = delete;

    // Takes the pose from the rigid body, spins basketballs and the cap, draws the children.
    void update(float deltaTime) override;
    // Frustum test, then one draw call with the caller's program and uniforms.
    void draw() override;
    // Post-multiplies a rotation about the local y axis.
    virtual void rotate(float angle);
    virtual Texture* getTexture();
    // The texture on unit 1.
    virtual void bindTexture();
    // One draw call for the shadow pass, never culled.
    virtual void drawDepth();
    // Post-multiplies a translation.
    virtual void translate(glm::vec3 offset);
    // Overwrites the rotation part about y; the translation stays.
    virtual void setRotationY(float angle);
    virtual void addChild(DrawObj* child);
    virtual std::vector<DrawObj*> getChildren();
    virtual void setModelMatrix(const glm::mat4& matrix);
    // A dynamic sphere for dynamic objects, a static triangle mesh otherwise.
    virtual void createBody();
    // None when the model has no triangle.
    virtual btBvhTriangleMeshShape* createMeshShape();

    std::vector<glm::vec3> positions;
    bool checkContacts = false;
    bool isDynamic = false;
    btRigidBody* rigidBody = nullptr;
    std::string name;
    GLuint vertexArray = 0;
    GLuint positionBuffer = 0;
    GLuint normalBuffer = 0;
    GLuint uvBuffer = 0;
    GLint vertexCount = 0;
    ShaderProgram* sceneShader = nullptr;
    ShaderProgram* depthShader = nullptr;
    Texture* texture = nullptr;
    std::vector<DrawObj*> children;
    Frustum* frustum = nullptr;
    // Kept by the renderer, which decides with it how to draw the object.
    mutable ShadowReachVerdict shadowReach;

private:
    std::shared_ptr<const ModelBuffers> buffers;
};

// Adds a reference to the GL buffers of every model file some object uses
// now, so that they outlive those objects: a restart frees the previous game
// before it builds the next one, which takes the buffers over.
void holdLiveModelBuffers(std::vector<std::shared_ptr<const void>>& held);

}  // namespace varn::scene

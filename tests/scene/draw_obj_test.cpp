/*
 * Exercises BoundingBox alone and then DrawObj in a real GL context, with small OBJ texts written
 * to a temporary file. The DrawObj fixture puts its own shader programs into the globals before an
 * object is made, because an object takes its shaders and frustum from the globals at
 * construction. Drawing and updating are judged by what they leave behind: primitive counts,
 * uploaded matrices, box corners and GL state. The spin angle is one global that carries over
 * between objects and tests, so it is compared with a value read just beforehand.
 */
#include "scene/draw_obj.h"

#include "app/game_setup.h"
#include "render/shader_program.h"
#include "render/texture.h"
#include "scene/bounding_box.h"
#include "scene/frustum.h"
#include "support/gl_fixture.h"
#include "support/stdin_redirect.h"
#include "support/temp_dir.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <memory>
#include <string>

using varn::scene::DrawObj;

namespace {

constexpr float halfPi = 1.57079633f;

// GLM indexes by column first, so a failure prints [column][row], and the translation sits in
// column 3.
void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1e-5f)
{
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "[" << c << "][" << r << "]";
        }
    }
}

// ---- BoundingBox: no GL needed ----

TEST(BoundingBox, SingleVertexGivesAPointBox)
{
    BoundingBox box;
    box.fitToVertices({glm::vec3(1, 2, 3)});
    EXPECT_EQ(box.size, glm::vec3(0.0f));
    EXPECT_EQ(box.minCorner, glm::vec3(1, 2, 3));
    for (const glm::vec3& corner : box.localCorners) {
        EXPECT_EQ(corner, glm::vec3(1, 2, 3));
    }
}

// The order is the smallest corner, then one step along x, y and z, then the largest corner, then
// the largest with x, y and z taken back in turn. Later tests rely on it when they read corner 0
// as the smallest and corner 4 as the largest.
TEST(BoundingBox, TwoVerticesGiveTheCornersInTheirFixedOrder)
{
    BoundingBox box;
    // Neither vertex is the smallest corner, so the minimum has to be taken for each axis on its
    // own.
    box.fitToVertices({glm::vec3(-1, 0, 2), glm::vec3(1, 4, -2)});
    EXPECT_EQ(box.minCorner, glm::vec3(-1, 0, -2));
    EXPECT_EQ(box.size, glm::vec3(2, 4, 4));
    const std::array<glm::vec3, 8> expected = {glm::vec3(-1, 0, -2), glm::vec3(1, 0, -2), glm::vec3(-1, 4, -2),
                                               glm::vec3(-1, 0, 2),  glm::vec3(1, 4, 2),  glm::vec3(-1, 4, 2),
                                               glm::vec3(1, 0, 2),   glm::vec3(1, 4, -2)};
    EXPECT_EQ(box.localCorners, expected);
    EXPECT_EQ(box.corners, (std::array<glm::vec3, 8>{})) << "fitting leaves the world corners alone";
}

// An empty list must leave a zero box at the origin and not the extreme starting values of a
// search for minimum and maximum. A model without triangles relies on this.
TEST(BoundingBox, NoVerticesKeepTheDefaultBox)
{
    BoundingBox box;
    box.fitToVertices({});
    EXPECT_EQ(box.size, glm::vec3(0.0f));
    EXPECT_EQ(box.minCorner, glm::vec3(0.0f));
    EXPECT_EQ(box.localCorners, (std::array<glm::vec3, 8>{}));
}

TEST(BoundingBox, TransformCarriesEveryCornerWithoutDividingByW)
{
    BoundingBox box;
    box.fitToVertices({glm::vec3(-1, 0, 2), glm::vec3(1, 4, -2)});
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, -17));
    m[3][3] = 2.0f;  // a w that a division would show
    box.applyTransform(m);
    EXPECT_EQ(box.transform, m);
    // Corner 0, (-1, 0, -2), must land on (4, 0, -19). Dividing by the w of 2 would give (2, 0,
    // -9.5).
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(box.corners[i], box.localCorners[i] + glm::vec3(5, 0, -17)) << "corner " << i;
    }
}

// ---- DrawObj: a real GL context and the shipped scene programs ----

const char* const texturedSquare = R"(v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
f 1/1/1 2/2/1 3/3/1
f 1/1/1 3/3/1 4/4/1
)";

// Its face names positions only, so the loader finds neither texture coordinates nor normals.
const char* const bareTriangle = R"(v -1 -1 0
v 1 -1 0
v 0 1 0
f 1 2 3
)";

// A readable file with positions but no faces, which therefore gives no triangles to draw.
const char* const onlyPoints = R"(v 0 0 0
v 1 0 0
p 1 2
)";

// Replaces the global programs, frustum and culling flag for the length of a test. Objects must be
// made after SetUp, since they copy the global pointers in their constructor.
class DrawObjTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        savedScene = normalsProgram;
        savedDepth = depthProgram;
        savedFrustum = viewFrustum;
        savedCulling = viewFrustumCulling;
        // The paths are relative, so the tests have to run from a directory that lies beside
        // Shader.
        scene = std::make_unique<ShaderProgram>("../Shader/normals.vert", "../Shader/normals.frag", "");
        depth = std::make_unique<ShaderProgram>("../Shader/depthshader.vert", "../Shader/depthshader.frag", "");
        normalsProgram = scene.get();
        depthProgram = depth.get();
        // Objects start without a frustum, and a test that wants culling sets one itself.
        viewFrustum = nullptr;
        // Uniform uploads go to the program in use, so one has to be current before anything is
        // drawn.
        glUseProgram(scene->program);
        // glGetError hands out one recorded error per call. Draining them here means that a later
        // check sees errors of the test itself.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override
    {
        glUseProgram(0);
        // The globals get their old pointers back while scene and depth still exist, so they do
        // not dangle when the fixture is destroyed.
        normalsProgram = savedScene;
        depthProgram = savedDepth;
        viewFrustum = savedFrustum;
        viewFrustumCulling = savedCulling;
    }

    // Builds an object from model text; what it prints goes to `printed`.
    std::unique_ptr<DrawObj> make(const char* objText, const glm::mat4& matrix = glm::mat4(1.0f),
                                  const std::string& fileName = "model.obj")
    {
        // The constructor takes a path and not text, so the model goes through a real file.
        const std::string path = dir.write(fileName, objText);
        ::testing::internal::CaptureStdout();
        // Standard output is captured around the constructor alone, so `printed` holds just what
        // loading this object wrote.
        auto object = std::make_unique<DrawObj>(matrix, path.c_str(), nullptr, false, false);
        printed = ::testing::internal::GetCapturedStdout();
        return object;
    }

    // Primitives the GL pipeline saw while `action` ran.
    template <typename Action>
    GLuint primitivesDuring(Action action)
    {
        GLuint query = 0;
        glGenQueries(1, &query);
        // This query counts primitives before clipping, so triangles off the screen count too. A
        // count of 0 therefore means that nothing was submitted, not that nothing was visible.
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        action();
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint count = 0;
        // Asking for the result waits until the GL has finished counting.
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
        glDeleteQueries(1, &query);
        return count;
    }

    glm::mat4 uploadedModelMatrix(const ShaderProgram& program)
    {
        // Starts as zeros, so if the uniform is not found the result cannot pass for a real model
        // matrix.
        glm::mat4 value(0.0f);
        glGetUniformfv(program.program, glGetUniformLocation(program.program, "modelMatrix"), glm::value_ptr(value));
        return value;
    }

    TempDir dir;
    std::string printed;
    std::unique_ptr<ShaderProgram> scene;
    std::unique_ptr<ShaderProgram> depth;
    ShaderProgram* savedScene = nullptr;
    ShaderProgram* savedDepth = nullptr;
    Frustum* savedFrustum = nullptr;
    bool savedCulling = false;
};

GLint attributeArrayEnabled(GLuint vertexArray, GLuint location)
{
    // The enabled flag belongs to the vertex array that is bound, hence the binding first. None is
    // bound afterwards.
    glBindVertexArray(vertexArray);
    // -1 is neither GL_TRUE nor GL_FALSE, so a query that fails does not pass for an answer.
    GLint enabled = -1;
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glBindVertexArray(0);
    return enabled;
}

TEST_F(DrawObjTest, BuildsBuffersAndAFittedBoxFromAFullModel)
{
    Frustum frustum;
    viewFrustum = &frustum;
    const auto object = make(texturedSquare);
    EXPECT_EQ(printed, "load model " + (dir.path() / "model.obj").string() + "\n");
    // The file has four positions, but vertices are stored per triangle corner: two triangles of
    // three make 6.
    EXPECT_EQ(object->vertexCount, 6);
    EXPECT_EQ(object->positions.size(), 6u);
    EXPECT_NE(object->positionBuffer, 0u);
    EXPECT_NE(object->normalBuffer, 0u);
    EXPECT_NE(object->uvBuffer, 0u);
    EXPECT_EQ(object->sceneShader, scene.get());
    EXPECT_EQ(object->depthShader, depth.get());
    EXPECT_EQ(object->frustum, &frustum);
    EXPECT_TRUE(object->name.empty());
    EXPECT_EQ(object->rigidBody, nullptr);
    for (GLuint location : {0u, 1u, 2u}) {
        EXPECT_EQ(attributeArrayEnabled(object->vertexArray, location), GL_TRUE) << "location " << location;
    }
    GLint buffer = -1;
    // The constructor must not leave one of its buffers bound, where later buffer calls could
    // change it by mistake.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    EXPECT_EQ(buffer, 0);
    EXPECT_EQ(object->boundingBox.size, glm::vec3(1, 1, 0));
    EXPECT_EQ(object->boundingBox.corners, (std::array<glm::vec3, 8>{})) << "no transform until drawn";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawObjTest, AModelWithoutNormalsOrUvsFeedsConstantsAndStillDraws)
{
    const auto object = make(bareTriangle);
    EXPECT_EQ(printed, "load model " + (dir.path() / "model.obj").string() + "\n UVS = empty: 0\n");
    EXPECT_EQ(object->uvBuffer, 0u);
    EXPECT_EQ(object->normalBuffer, 0u) << "a lone zero normal is not a buffer for three vertices";
    EXPECT_EQ(attributeArrayEnabled(object->vertexArray, 0), GL_TRUE);
    EXPECT_EQ(attributeArrayEnabled(object->vertexArray, 1), GL_FALSE);
    EXPECT_EQ(attributeArrayEnabled(object->vertexArray, 2), GL_FALSE);

    EXPECT_EQ(primitivesDuring([&] { object->draw(); }), 1u);
    // With its array disabled, location 1 gives each vertex the context's current value, which is
    // read back here. The nines show whether the query wrote anything.
    GLfloat normal[4] = {9, 9, 9, 9};
    glGetVertexAttribfv(1, GL_CURRENT_VERTEX_ATTRIB, normal);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 0.0f);
    EXPECT_EQ(normal[2], 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawObjTest, AModelWithoutTrianglesIsAnEmptyObjectThatNeverDraws)
{
    const auto points = make(onlyPoints);
    // Standard input reads as ended from here on, so a loader that asks for a key after a failure
    // cannot hold up the run.
    const StdinFromDevNull noPerson;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    // The temporary path string lives until the constructor has returned, so the pointer stays
    // valid while the file is looked for.
    DrawObj failed(glm::mat4(1.0f), (dir.path() / "no_such_model.obj").string().c_str(), nullptr, false, false);
    ::testing::internal::GetCapturedStdout();
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");

    viewFrustumCulling = true;
    // A file without faces and a file that cannot be opened must end up in the same empty state.
    for (DrawObj* object : {points.get(), &failed}) {
        EXPECT_EQ(object->vertexCount, 0);
        EXPECT_TRUE(object->positions.empty());
        EXPECT_EQ(object->boundingBox.size, glm::vec3(0.0f));
        // The three calls share one query: a sum of 0 means that none of them drew.
        EXPECT_EQ(primitivesDuring([&] {
                      object->draw();
                      object->drawDepth();
                      object->update(0.1f);
                  }),
                  0u);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawObjTest, DrawSkipsOnlyWhatTheFrustumRulesOutside)
{
    const auto object = make(texturedSquare, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 100)));
    EXPECT_EQ(primitivesDuring([&] { object->draw(); }), 2u) << "no frustum: no test";
    // Drawing recomputes the world corners, and corner 4 is the largest: (1, 1, 0) moved by 100
    // along z.
    EXPECT_EQ(object->boundingBox.corners[4], glm::vec3(1, 1, 100)) << "the box follows the model matrix";

    Frustum frustum;
    // A point is kept while normal · point + distance is not negative. At z = 100 that is -100 +
    // 50 = -50, so the square lies outside. The other planes keep their default zero normal and
    // rule nothing out.
    frustum.planes[0].normal = glm::vec3(0, 0, -1);  // keeps z <= 50
    frustum.planes[0].distance = 50.0f;
    // Set on the object itself, because it took its frustum pointer at construction and a change
    // to viewFrustum would not reach it.
    object->frustum = &frustum;
    viewFrustumCulling = true;
    EXPECT_EQ(primitivesDuring([&] { object->draw(); }), 0u);
    viewFrustumCulling = false;
    EXPECT_EQ(primitivesDuring([&] { object->draw(); }), 2u);

    viewFrustumCulling = true;
    // The depth pass uploads to the program in use, so the depth program must be current before
    // drawDepth.
    glUseProgram(depth->program);
    EXPECT_EQ(primitivesDuring([&] { object->drawDepth(); }), 2u) << "the depth pass is never culled";
    expectMatrixNear(uploadedModelMatrix(*depth), object->modelMatrix);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawObjTest, TranslateAndRotatePostMultiply)
{
    const auto object = make(texturedSquare);
    object->translate(glm::vec3(1, 2, 3));
    EXPECT_EQ(object->modelMatrix[3], glm::vec4(1, 2, 3, 1));

    // Back to the identity, so the rotation is checked without the translation above.
    object->setModelMatrix(glm::mat4(1.0f));
    object->rotate(halfPi);
    EXPECT_NEAR(object->modelMatrix[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(object->modelMatrix[0][2], -1.0f, 1e-6f);
    EXPECT_NEAR(object->modelMatrix[2][0], 1.0f, 1e-6f);
    // A positive quarter turn about y carries +x to -z, so (1, 0, 0) ends at (0, 0, -1).
    const glm::vec4 carried = object->modelMatrix * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(carried.x, 0.0f, 1e-6f);
    EXPECT_NEAR(carried.z, -1.0f, 1e-6f);

    // After the quarter turn, a local step along x is a world step along -z.
    object->translate(glm::vec3(2, 0, 0));
    EXPECT_NEAR(object->modelMatrix[3][0], 0.0f, 1e-6f);
    EXPECT_NEAR(object->modelMatrix[3][2], -2.0f, 1e-6f);
}

TEST_F(DrawObjTest, SetRotationYOverwritesTheRotationAndKeepsTheRest)
{
    glm::mat4 start = glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, -17));
    start = glm::rotate(start, 0.8f, glm::vec3(0, 1, 0));
    // An odd value that the call must overwrite with 1, so a scale on y does not survive it.
    start[1][1] = 3.0f;
    start[0][1] = 0.25f;  // outside the five elements written
    const auto object = make(texturedSquare, start);
    // The angle is set and not added: after the earlier turn of 0.8 the result is 0.3 and not 1.1.
    object->setRotationY(0.3f);
    glm::mat4 expected = start;
    expected[0][0] = std::cos(0.3f);
    expected[0][2] = std::sin(-0.3f);
    expected[1][1] = 1.0f;
    expected[2][0] = std::sin(0.3f);
    expected[2][2] = std::cos(0.3f);
    EXPECT_EQ(object->modelMatrix, expected);
    EXPECT_EQ(object->modelMatrix[3], glm::vec4(5, 0, -17, 1));
}

TEST_F(DrawObjTest, TextureBindsOnUnitOneAndChildrenAreCopied)
{
    FIBITMAP* image = FreeImage_Allocate(1, 1, 32);
    const std::string imagePath = (dir.path() / "one.png").string();
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, image, imagePath.c_str(), 0));
    FreeImage_Unload(image);
    Texture texture(imagePath.c_str(), 1.0f);
    auto object = make(texturedSquare);
    object->texture = &texture;
    EXPECT_EQ(object->getTexture(), &texture);
    // bindTexture leaves unit 1 active. The binding query answers for the active unit, so it has
    // to come before the switch back to unit 0.
    object->bindTexture();
    GLint unit = 0;
    GLint bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(unit, GL_TEXTURE1);
    EXPECT_EQ(static_cast<GLuint>(bound), texture.id);
    // The active unit is context state, so it is put back for whatever binds a texture next.
    glActiveTexture(GL_TEXTURE0);

    const auto child = make(texturedSquare);
    // The list holds the bare pointer: the child stays owned by its unique_ptr here and has to
    // outlive its use by the parent.
    object->addChild(child.get());
    // Emptying what getChildren hands out must leave the object's own list.
    object->getChildren().clear();
    ASSERT_EQ(object->getChildren().size(), 1u);
    EXPECT_EQ(object->getChildren()[0], child.get());
}

TEST_F(DrawObjTest, DestructionReleasesItsGlObjects)
{
    auto object = make(texturedSquare);
    // The names are copied first, because the object is gone when they are checked.
    const GLuint buffers[] = {object->positionBuffer, object->normalBuffer, object->uvBuffer};
    const GLuint vertexArray = object->vertexArray;
    // The GL answers false for a name whose object has been deleted, which is how the release
    // shows from outside.
    object.reset();
    for (const GLuint buffer : buffers) {
        EXPECT_EQ(glIsBuffer(buffer), GL_FALSE);
    }
    EXPECT_EQ(glIsVertexArray(vertexArray), GL_FALSE);
}

// ---- update: names, spin and children ----

TEST_F(DrawObjTest, UpdateWithoutABodyKeepsThePoseAndDrawsNothingWithoutChildren)
{
    const glm::mat4 start = glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, -9));
    const auto object = make(texturedSquare, start);
    // update draws an object's children and not the object itself, so without children the count
    // is 0.
    EXPECT_EQ(primitivesDuring([&] { object->update(0.1f); }), 0u);
    EXPECT_EQ(object->modelMatrix, start);
    // The box is still moved to the model matrix although nothing was drawn.
    EXPECT_EQ(object->boundingBox.corners[0], glm::vec3(3, 0, -9));
}

TEST_F(DrawObjTest, OnlyTheExactBasketballNameSpins)
{
    const glm::mat4 start = glm::translate(glm::mat4(1.0f), glm::vec3(2, 1, -30));
    // Near misses by a trailing space, a plural and a capital letter. "cap" has an effect as the
    // name of a child but none on an object updated by itself.
    for (const char* name : {"collect_item ", "collect_items", "Collect_item", "cap"}) {
        const auto object = make(texturedSquare, start);
        object->name = name;
        // Earlier tests may have moved the global angle, so it is read anew instead of being taken
        // as 0.
        const float spinBefore = varn::scene::spinAngle;
        object->update(0.1f);
        EXPECT_EQ(object->modelMatrix, start) << '"' << name << '"';
        EXPECT_EQ(varn::scene::spinAngle, spinBefore) << '"' << name << '"';
    }

    const auto ball = make(texturedSquare, start);
    ball->name = "collect_item";
    const float spinBefore = varn::scene::spinAngle;
    ball->update(0.1f);
    // Computed in double and rounded to float once, so it can be compared exactly. A step of 0.1
    // adds 0.25 * 0.1 = 0.025.
    const float spin = static_cast<float>(0.25 * static_cast<double>(0.1f) + static_cast<double>(spinBefore));
    EXPECT_EQ(varn::scene::spinAngle, spin);
    // The object moves half a unit along its own -z and then turns by the whole accumulated angle,
    // not just by this step's share.
    const glm::mat4 expected =
        glm::rotate(glm::translate(start, glm::vec3(0, 0, -0.5f)), spin, glm::vec3(0, 1, 0));
    expectMatrixNear(ball->modelMatrix, expected);
}

TEST_F(DrawObjTest, ChildrenAreDrawnAndOnlyACapFollowsItsParent)
{
    const glm::mat4 parentPose = glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, -12));
    const glm::mat4 ownPose = glm::translate(glm::mat4(1.0f), glm::vec3(7, 7, 7));
    const auto parent = make(texturedSquare, parentPose);
    const auto other = make(texturedSquare, ownPose);
    // Begins with "cap" but is a different name, so it must keep its own pose and leave the spin
    // alone.
    other->name = "capital";
    parent->addChild(other.get());

    const float spinBefore = varn::scene::spinAngle;
    // One child of two triangles gives 2, so the parent does not draw itself.
    EXPECT_EQ(primitivesDuring([&] { parent->update(0.1f); }), 2u);
    EXPECT_EQ(other->modelMatrix, ownPose);
    EXPECT_EQ(varn::scene::spinAngle, spinBefore);
    // The uniform keeps the last matrix uploaded, which here is that of the only child.
    expectMatrixNear(uploadedModelMatrix(*scene), ownPose);

    const auto cap = make(texturedSquare);
    cap->name = "cap";
    parent->addChild(cap.get());
    EXPECT_EQ(primitivesDuring([&] { parent->update(0.1f); }), 4u);
    // A cap adds 1.15 * 0.1 = 0.115. spinBefore still holds, as the first update did not change
    // the angle.
    const float spin = static_cast<float>(1.15 * static_cast<double>(0.1f) + static_cast<double>(spinBefore));
    EXPECT_EQ(varn::scene::spinAngle, spin);
    // The pose is derived from the parent's matrix: half a unit along -z, then the accumulated
    // turn.
    const glm::mat4 capPose =
        glm::rotate(glm::translate(parentPose, glm::vec3(0, 0, -0.5f)), spin, glm::vec3(0, 1, 0));
    expectMatrixNear(cap->modelMatrix, capPose);
    // The cap was added last and is drawn last, so its matrix is the one left in the program,
    // already with the new pose.
    expectMatrixNear(uploadedModelMatrix(*scene), capPose);
}

// The angle is shared, so it grows with the number of spinning objects updated: 0.025 twice, then
// 0.115 for the cap, 0.165 in all.
TEST_F(DrawObjTest, TwoBasketballsAndTheCapInOneFrameAddUpTheirSpins)
{
    const auto first = make(texturedSquare);
    const auto second = make(texturedSquare);
    first->name = "collect_item";
    second->name = "collect_item";
    const auto player = make(texturedSquare);
    const auto cap = make(texturedSquare);
    cap->name = "cap";
    player->addChild(cap.get());

    const float start = varn::scene::spinAngle;
    first->update(0.1f);
    second->update(0.1f);
    // A difference of two floats is rounded, so it is compared with a tolerance and not exactly.
    EXPECT_NEAR(varn::scene::spinAngle - start, 0.05f, 1e-6f);
    player->update(0.1f);
    EXPECT_NEAR(varn::scene::spinAngle - start, 0.05f + 1.15f * 0.1f, 1e-6f);
}

}  // namespace

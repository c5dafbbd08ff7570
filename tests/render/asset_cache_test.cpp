// Model files and images are read once per process and shared, while every
// object keeps its own texture record, and nothing outlives its last user.
#include "app/game_setup.h"
#include "app/game_state.h"
#include "level/course_builder.h"
#include "render/scene_programs.h"
#include "render/shader_program.h"
#include "render/shadow_map.h"
#include "render/text_renderer.h"
#include "render/texture.h"
#include "scene/draw_obj.h"
#include "scene/model_cache.h"
#include "scene/rigid_body.h"
#include "support/game_fixture.h"
#include "support/gl_fixture.h"
#include "support/temp_dir.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Checks that model files, images and shader sources are loaded once and shared, and that changed
// ones are loaded anew. The tests write small files into a temporary folder, make users of them
// and compare import pointers or GL names. Some then drop one user to see the shared object stay,
// or the last one to see it go. The collision tests look at vertex buffers and at Bullet's
// triangle hierarchy in the same way, and the restart test leaves marks on live GL objects and
// looks for them in the next game.
const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n";
const std::string square =
    "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1 4/4/1\n";

// Comparing the two pointers shows that the second call returned the same import, not merely an
// equal one. The file is then overwritten under the same path while first is still held, which
// shows that a new import replaces the shared one without altering it.
TEST(ModelCache, HandsOutOneImportPerFileAndReimportsAChangedFile)
{
    const TempDir dir;
    const std::string path = dir.write("shape.obj", triangle);
    const auto first = importModelOnce(path.c_str());
    const auto second = importModelOnce(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->positions.size(), 3u);

    dir.write("shape.obj", square);
    const auto changed = importModelOnce(path.c_str());
    ASSERT_NE(changed, nullptr);
    // The square's one four-cornered face is stored as two triangles, so it has 6 positions where
    // the triangle has 3.
    EXPECT_EQ(changed->positions.size(), 6u);
    EXPECT_EQ(first->positions.size(), 3u) << "whoever holds the old import keeps it whole";
}

TEST(ModelCache, AFileThatCannotBeImportedIsTriedAgainEveryTime)
{
    const TempDir dir;
    // Only the path is built here; no file exists yet, so the first import has to fail.
    const std::string path = (dir.path() / "later.obj").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(importModelOnce(path.c_str()), nullptr);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(message.empty()) << "the importer's message is printed";

    // The same path now holds a model. A remembered failure would still give null here.
    dir.write("later.obj", triangle);
    const auto imported = importModelOnce(path.c_str());
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->positions.size(), 3u);
}

// Read ahead, as the first game's files are: the import is what the object
// gets later, and a file that cannot be imported costs no line until an
// object asks for it.
TEST(ModelCache, AFileReadAheadIsHandedOutAndABadOneIsReportedOnlyWhenAsked)
{
    const TempDir dir;
    const std::string good = dir.write("good.obj", triangle);
    const std::string bad = dir.write("bad.nomodel", "no model in here\n");
    testing::internal::CaptureStderr();
    importModelAhead(good.c_str());
    importModelAhead(bad.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "reading ahead said something";

    // Other bytes under the same size and time: only the import read ahead
    // can still have the first corner at the origin.
    const auto readAt = std::filesystem::last_write_time(good);
    std::string moved = triangle;
    // Both "v 0 0 0" and "v 5 0 0" are 7 characters long, so the file keeps its size and only the
    // first corner's x changes.
    moved.replace(0, 7, "v 5 0 0");
    dir.write("good.obj", moved);
    // Writing the file gave it a new time; putting the old one back leaves nothing but the content
    // to tell the two apart.
    std::filesystem::last_write_time(good, readAt);
    const auto imported = importModelOnce(good.c_str());
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->positions.front(), glm::vec3(0.0f, 0.0f, 0.0f));

    testing::internal::CaptureStderr();
    EXPECT_EQ(importModelOnce(bad.c_str()), nullptr);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << "the object's own import reports the bad file";
}

// Writes a PNG of width x 1 opaque pixels with the given red and no green or blue, and returns its
// path. The width lets a test change the image's size along with its colour.
std::string writeColour(const TempDir& dir, const std::string& name, int width, BYTE red)
{
    FIBITMAP* image = FreeImage_Allocate(width, 1, 32);
    for (int x = 0; x < width; ++x) {
        RGBQUAD colour{};
        colour.rgbRed = red;
        colour.rgbReserved = 255;
        FreeImage_SetPixelColor(image, static_cast<unsigned>(x), 0, &colour);
    }
    const std::string path = (dir.path() / name).string();
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, image, path.c_str(), 0));
    FreeImage_Unload(image);
    return path;
}

// Reads the whole top level back from GL, so the buffer must hold every texel: 4 texels of 4 bytes
// are enough for the widest image used here, 4 x 1. The first byte is the red of the first texel.
// The texture stays bound afterwards.
GLubyte redOfFirstTexel(GLuint texture)
{
    GLubyte texels[4 * 4] = {};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return texels[0];
}

class TextureSharing : public GlTest {};

// The first record is held by pointer so that it can be destroyed while the second lives on.
// Changing its transparency must leave the second at 2.7, although both name the same GL texture.
TEST_F(TextureSharing, RecordsOfOneImageShareTheGlTextureButNotTheirTransparency)
{
    const TempDir dir;
    const std::string path = writeColour(dir, "ball.png", 2, 200);
    auto first = std::make_unique<Texture>(path.c_str(), 2.7f);
    const Texture second(path.c_str(), 2.7f);
    EXPECT_EQ(first->id, second.id);

    first->transparency = 0.2f;  // as collecting a basketball does
    EXPECT_FLOAT_EQ(second.transparency, 2.7f);

    const GLuint id = first->id;
    first.reset();
    EXPECT_EQ(glIsTexture(id), GL_TRUE) << "still used by the second record";
    EXPECT_EQ(redOfFirstTexel(id), 200);
}

// The inner scope ends the only record while its GL name is kept for the check. That check has to
// come before the image is loaded again, because GL may hand out a freed name once more; for the
// same reason the old and new names are not compared.
TEST_F(TextureSharing, TheGlTextureGoesWithItsLastRecordAndComesBackFromTheSameImage)
{
    const TempDir dir;
    const std::string path = writeColour(dir, "wall.png", 2, 90);
    GLuint id = 0;
    {
        const Texture only(path.c_str(), 1.0f);
        id = only.id;
    }
    EXPECT_EQ(glIsTexture(id), GL_FALSE);
    const Texture again(path.c_str(), 1.0f);
    EXPECT_EQ(glIsTexture(again.id), GL_TRUE);
    EXPECT_EQ(redOfFirstTexel(again.id), 90);
}

// Both records are alive when their names are compared, so a difference cannot be hidden by a
// reused name. The old texture must still read 10 after the file has turned to 250.
TEST_F(TextureSharing, AChangedImageIsReadAgain)
{
    const TempDir dir;
    const std::string path = writeColour(dir, "sign.png", 2, 10);
    const Texture before(path.c_str(), 1.0f);
    writeColour(dir, "sign.png", 4, 250);  // another size, so the change shows whatever the clock's grain
    const Texture after(path.c_str(), 1.0f);
    EXPECT_NE(before.id, after.id);
    EXPECT_EQ(redOfFirstTexel(before.id), 10);
    EXPECT_EQ(redOfFirstTexel(after.id), 250);
}

class ProgramSharing : public GlTest {};

// Sharing has to cover the shader objects as well as the program, so both names are compared. The
// program must then survive the loss of one of its two records.
TEST_F(ProgramSharing, RecordsOfTheSameSourcesShareOneProgramUntilTheLastGoes)
{
    const TempDir dir;
    const std::string vertex = dir.write("a.vert", "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n");
    const std::string fragment =
        dir.write("a.frag", "#version 330 core\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n");
    auto first = std::make_unique<ShaderProgram>(vertex, fragment, "");
    const ShaderProgram second(vertex, fragment, "");
    EXPECT_EQ(first->program, second.program);
    EXPECT_EQ(first->vertexShader, second.vertexShader);

    const GLuint shared = first->program;
    first.reset();
    EXPECT_EQ(glIsProgram(shared), GL_TRUE) << "the second record still uses it";

    // Only the fragment source differs; the vertex file is the same, so one matching stage is not
    // enough to share a program.
    const std::string edited =
        dir.write("b.frag", "#version 330 core\nout vec4 fragColor;\nvoid main() { fragColor = vec4(0.5); }\n");
    const ShaderProgram other(vertex, edited, "");
    EXPECT_NE(other.program, second.program) << "other sources, another program";
}

// GL keeps a deleted shader for as long as it is attached to a program. The shader's name
// therefore goes out of use only when it is deleted and also released from the program, by
// detaching it or by the program's own end.
TEST_F(ProgramSharing, TheLastRecordTakesTheGlObjectsWithIt)
{
    const TempDir dir;
    const std::string vertex = dir.write("c.vert", "#version 330 core\nvoid main() { gl_Position = vec4(1.0); }\n");
    const std::string fragment =
        dir.write("c.frag", "#version 330 core\nout vec4 fragColor;\nvoid main() { fragColor = vec4(0.2); }\n");
    GLuint program = 0;
    GLuint shader = 0;
    {
        const ShaderProgram only(vertex, fragment, "");
        program = only.program;
        shader = only.fragmentShader;
    }
    EXPECT_EQ(glIsProgram(program), GL_FALSE);
    EXPECT_EQ(glIsShader(shader), GL_FALSE);
}

// A 2 x 2 floor tile around the origin, as two triangles.
const std::string floorTile = "v -1 0 -1\nv -1 0 1\nv 1 0 1\nv 1 0 -1\nf 1 2 3\nf 1 3 4\n";

class CollisionSharing : public GlTest {
protected:
    // Places an object without a texture at the given point and gives it a rigid body, which
    // createBody makes in a separate call after construction. The constructor prints what it
    // loads, so standard output is captured to keep the test log quiet. The body is not added to a
    // world here; the caller does that.
    std::unique_ptr<varn::scene::DrawObj> make(const std::string& path, const glm::vec3& at, bool dynamic)
    {
        testing::internal::CaptureStdout();
        auto object = std::make_unique<varn::scene::DrawObj>(glm::translate(glm::mat4(1.0f), at), path.c_str(),
                                                             nullptr, dynamic, false);
        testing::internal::GetCapturedStdout();
        object->createBody();
        return object;
    }
};

// The objects are built directly, without make, because the text they print is checked here. The
// loading lines must appear twice even though the vertex data is uploaded once.
TEST_F(CollisionSharing, ObjectsOfOneFileShareItsBuffersButEachHasItsVertexArray)
{
    const TempDir dir;
    const std::string path = dir.write("tile.obj", floorTile);
    testing::internal::CaptureStdout();
    auto first = std::make_unique<varn::scene::DrawObj>(glm::mat4(1.0f), path.c_str(), nullptr, false, false);
    const varn::scene::DrawObj second(glm::mat4(1.0f), path.c_str(), nullptr, false, false);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "load model " + path + "\n UVS = empty: 0\nload model " + path + "\n UVS = empty: 0\n")
        << "every object still says what it loads";
    EXPECT_EQ(first->positionBuffer, second.positionBuffer);
    EXPECT_NE(first->vertexArray, second.vertexArray);
    EXPECT_EQ(first->positions, second.positions);

    // The name is saved before the first object goes, since it can no longer be asked for it
    // afterwards.
    const GLuint buffer = first->positionBuffer;
    first.reset();
    EXPECT_EQ(glIsBuffer(buffer), GL_TRUE) << "the second object still draws from it";
}

TEST_F(CollisionSharing, TilesOfOneFileShareTheirHierarchyAndOutliveEachOther)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -25, 0));

    const TempDir dir;
    const std::string path = dir.write("tile.obj", floorTile);
    auto first = make(path, glm::vec3(0, 0, 0), false);
    auto second = make(path, glm::vec3(10, 0, 0), false);
    // The cast holds only for a body whose shape is a triangle mesh with a hierarchy, so it is
    // used on the two static tiles and not on the ball.
    const auto hierarchyOf = [](const varn::scene::DrawObj& object) {
        return static_cast<btBvhTriangleMeshShape*>(object.rigidBody->getCollisionShape())->getOptimizedBvh();
    };
    ASSERT_NE(hierarchyOf(*first), nullptr);
    EXPECT_EQ(hierarchyOf(*first), hierarchyOf(*second));

    // The first tile goes (as with the previous game at a restart); the
    // second still carries a ball.
    varn::scene::destroyBody(*first, nullptr);
    // The ball starts 3 above the remaining tile, at the same x of 10. It is made from the tile's
    // file too, but as a dynamic object.
    auto ball = make(path, glm::vec3(10, 3, 0), true);
    world.addRigidBody(second->rigidBody);
    world.addRigidBody(ball->rigidBody);
    // 120 steps are 2 s. Falling the 2 units from 3 to 1 under a gravity of 25 takes about 0.4 s,
    // which leaves the rest for settling.
    for (int step = 0; step < 120; ++step) {
        world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    }
    btTransform rest;
    ball->rigidBody->getMotionState()->getWorldTransform(rest);
    EXPECT_NEAR(rest.getOrigin().y(), 1.0f, 0.05f) << "the ball rests on the second tile";

    // These two bodies were added to the world, so it is passed along; the first tile never was,
    // hence its null.
    varn::scene::destroyBody(*ball, &world);
    varn::scene::destroyBody(*second, &world);
}

class RestartSharing : public GameTest {};

// The very GL objects carry over: a mark left on each survives the restart,
// which an object made again (even under a reused name) would not carry.
TEST_F(RestartSharing, ANewGameTakesOverTheProgramsPicturesAndBuffersOfThePreviousOne)
{
    const GLuint program = normalsProgram->program;
    const GLint transparencyAt = normalsProgram->uniformLocation("transparency");
    glUseProgram(program);
    // The marks 0.625 and 0.375 are exact in binary, so they can be compared with plain equality
    // later. A freshly linked program would have 0 here.
    glUniform1f(transparencyAt, 0.625f);
    // The scene program's variant without the shadow map carries over too,
    // or the new game's first frame waits for it to be compiled and linked.
    const SceneProgram variant = scenePrograms(0).unshadowed;
    glUseProgram(variant.name);
    glUniform1f(variant.at.transparency, 0.375f);

    varn::scene::DrawObj* floor = currentLevel->allSections.front()->getFloor();
    const GLuint floorPicture = floor->getTexture()->id;
    glBindTexture(GL_TEXTURE_2D, floorPicture);
    // The minimum LOD serves as the mark because it belongs to the texture object and starts at
    // -1000. Each picture gets its own value, 3, 2 or 1, so one cannot pass for another.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, 3.0f);

    const GLuint glyphPicture = textRenderer->glyphs.at('A').texture;
    glBindTexture(GL_TEXTURE_2D, glyphPicture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, 2.0f);

    const GLuint depthPicture = shadowMap->depthTexture;
    glBindTexture(GL_TEXTURE_2D, depthPicture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, 1.0f);

    const GLuint floorPositions = floor->positionBuffer;
    const float mark = 1234.5f;
    glBindBuffer(GL_ARRAY_BUFFER, floorPositions);
    // Overwrites the x of the first position with a number that the model file does not give, so
    // uploading the model again would wipe it out.
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof mark, &mark);

    // The restart key is tapped with the game already marked as ended, and one frame then carries
    // out the restart.
    gameEnded = true;
    keys->tap(GLFW_KEY_R);
    step();  // the ended frame draws no scene, so nothing touches the marks before the restart
    ASSERT_FALSE(gameEnded) << "the restart did happen";

    EXPECT_EQ(normalsProgram->program, program) << "compiled again at every restart";
    GLfloat transparency = 0.0f;
    glGetUniformfv(program, transparencyAt, &transparency);
    EXPECT_EQ(transparency, 0.625f) << "the program was made again";
    // As the new game's first frame finds it.
    const SceneProgram& newVariant = scenePrograms(0).unshadowed;
    // The locations saved before the restart mean something only in the same program, so the test
    // stops here if the names differ.
    ASSERT_EQ(newVariant.name, variant.name);
    glGetUniformfv(variant.name, variant.at.transparency, &transparency);
    EXPECT_EQ(transparency, 0.375f) << "the variant was made again";

    // The floor is looked up again because the earlier pointer belongs to the previous game's
    // level.
    varn::scene::DrawObj* newFloor = currentLevel->allSections.front()->getFloor();
    ASSERT_EQ(newFloor->getTexture()->id, floorPicture);
    glBindTexture(GL_TEXTURE_2D, floorPicture);
    GLfloat minLod = 0.0f;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, &minLod);
    EXPECT_EQ(minLod, 3.0f) << "the picture was uploaded again";

    ASSERT_EQ(textRenderer->glyphs.at('A').texture, glyphPicture);
    glBindTexture(GL_TEXTURE_2D, glyphPicture);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, &minLod);
    EXPECT_EQ(minLod, 2.0f) << "the font's glyphs were read and uploaded again";

    ASSERT_EQ(shadowMap->depthTexture, depthPicture);
    glBindTexture(GL_TEXTURE_2D, depthPicture);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, &minLod);
    EXPECT_EQ(minLod, 1.0f) << "the shadow map's depth textures were made again";

    ASSERT_EQ(newFloor->positionBuffer, floorPositions);
    float kept = 0.0f;
    glBindBuffer(GL_ARRAY_BUFFER, floorPositions);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof kept, &kept);
    EXPECT_EQ(kept, mark) << "the model's buffers were uploaded again";
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace

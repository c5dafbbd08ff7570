// Model files and images are read once per process and shared, while every
// object keeps its own texture record, and nothing outlives its last user.
#include "render/texture.h"
#include "scene/model_cache.h"
#include "support/gl_fixture.h"
#include "support/temp_dir.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Exercises the sharing of imported models and of GL textures with real files in a temporary
// directory. The tests hold several results for one path at once, then rewrite the file or drop a
// holder, and compare pointers or GL names to see whether a load was shared. Vertex counts and the
// red of the first texel tell one version of a file from another.
const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n";
// The importer splits the four-cornered face into two triangles, so this file gives six positions
// where the triangle gives three.
const std::string square =
    "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1 4/4/1\n";

TEST(ModelCache, HandsOutOneImportPerFileAndReimportsAChangedFile)
{
    const TempDir dir;
    const std::string path = dir.write("shape.obj", triangle);
    const auto first = importModelOnce(path.c_str());
    const auto second = importModelOnce(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->positions.size(), 3u);

    // The first import is still held here, so a cache that looked only at the path would hand it
    // out again.
    dir.write("shape.obj", square);
    const auto changed = importModelOnce(path.c_str());
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->positions.size(), 6u);
    EXPECT_EQ(first->positions.size(), 3u) << "whoever holds the old import keeps it whole";
}

TEST(ModelCache, AFileThatCannotBeImportedIsTriedAgainEveryTime)
{
    const TempDir dir;
    // Only the path is built; the file does not exist yet, which makes the first import fail.
    const std::string path = (dir.path() / "later.obj").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(importModelOnce(path.c_str()), nullptr);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(message.empty()) << "the importer's message is printed";

    // Now the same path can be read. Had the null result been remembered, this import would fail
    // too.
    dir.write("later.obj", triangle);
    const auto imported = importModelOnce(path.c_str());
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->positions.size(), 3u);
}

// Writes a PNG one pixel high, opaque and of a single colour, replacing a file of the same name.
// The save is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value.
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

GLubyte redOfFirstTexel(GLuint texture)
{
    // Room for four RGBA texels. The GL writes the whole level, so a test image may be at most
    // 4x1; a larger one would overrun the array.
    GLubyte texels[4 * 4] = {};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return texels[0];
}

class TextureSharing : public GlTest {};

TEST_F(TextureSharing, RecordsOfOneImageShareTheGlTextureButNotTheirTransparency)
{
    const TempDir dir;
    const std::string path = writeColour(dir, "ball.png", 2, 200);
    // Held by pointer so that this record can be destroyed while the second one lives on.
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
    // The GL may give out the freed name again, so the new id is not compared with the old one;
    // the texel shows that the image was really loaded.
    const Texture again(path.c_str(), 1.0f);
    EXPECT_EQ(glIsTexture(again.id), GL_TRUE);
    EXPECT_EQ(redOfFirstTexel(again.id), 90);
}

TEST_F(TextureSharing, AChangedImageIsReadAgain)
{
    const TempDir dir;
    const std::string path = writeColour(dir, "sign.png", 2, 10);
    // This record stays alive across the change. If it were gone, its GL name could be reused and
    // the two ids might be equal.
    const Texture before(path.c_str(), 1.0f);
    writeColour(dir, "sign.png", 4, 250);  // another size, so the change shows whatever the clock's grain
    const Texture after(path.c_str(), 1.0f);
    EXPECT_NE(before.id, after.id);
    EXPECT_EQ(redOfFirstTexel(before.id), 10);
    EXPECT_EQ(redOfFirstTexel(after.id), 250);
}

}  // namespace

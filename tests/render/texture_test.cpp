/*
 * Checks how picture files become GL textures and how filter modes become GL filters. Small
 * pictures are written with FreeImage into a temporary folder, loaded, and read back from GL; the
 * two helpers for this use opposite row orders, so expected texels are listed from the bottom row
 * up. GL queries act on the bound texture, and the read helper leaves its texture bound, so
 * parameter checks come after a read. A failing load ends the process and is therefore watched in
 * a child process.
 */
#include "render/texture.h"

#include "support/gl_fixture.h"
#include "support/temp_dir.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Four bytes in this order match GL_RGBA with GL_UNSIGNED_BYTE, so GL can read and write a vector
// of these directly.
struct Rgba {
    BYTE r, g, b, a;
};

// Writes a picture given row by row from the top, as a person sees it.
std::string writeImage(const TempDir& dir, const std::string& name, FREE_IMAGE_FORMAT format, int width,
                       const std::vector<Rgba>& topDownPixels)
{
    // The number of pixels must be a multiple of the width, or the last partial row is dropped.
    const int height = static_cast<int>(topDownPixels.size()) / width;
    // JPEG has no alpha channel, so it gets 24 bits; PNG gets 32 to carry alpha.
    const int bpp = format == FIF_JPEG ? 24 : 32;
    FIBITMAP* image = FreeImage_Allocate(width, height, bpp);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const Rgba& p = topDownPixels[static_cast<std::size_t>(row * width + x)];
            RGBQUAD colour{};
            colour.rgbRed = p.r;
            colour.rgbGreen = p.g;
            colour.rgbBlue = p.b;
            colour.rgbReserved = p.a;
            // FreeImage counts rows from the bottom.
            FreeImage_SetPixelColor(image, static_cast<unsigned>(x), static_cast<unsigned>(height - 1 - row),
                                    &colour);
        }
    }
    const std::string path = (dir.path() / name).string();
    // The highest quality keeps the loss small enough for the tolerance of the JPEG test.
    const BOOL saved = FreeImage_Save(format, image, path.c_str(), format == FIF_JPEG ? JPEG_QUALITYSUPERB : 0);
    FreeImage_Unload(image);
    EXPECT_TRUE(saved) << path;
    return path;
}

// A level as GL holds it, rows from texture coordinate v = 0 upwards.
std::vector<Rgba> readLevel(GLuint texture, GLint level, int& width, int& height)
{
    // The texture stays bound on return, and callers rely on that when they query its parameters.
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    std::vector<Rgba> texels(static_cast<std::size_t>(width * height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Where the texture has no alpha, GL fills in 255.
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

std::vector<Rgba> readLevel0(GLuint texture, int& width, int& height)
{
    return readLevel(texture, 0, width, height);
}

// Reads from whatever texture is bound to the active unit, so the caller has to bind the right one
// first.
GLint texParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

class TextureTest : public GlTest {};

TEST_F(TextureTest, PngDropsAlphaAndPutsTheBottomRowAtVZero)
{
    TempDir dir;
    const Rgba clear{10, 20, 30, 0};
    const Rgba red{255, 0, 0, 128};
    // 2 x 2: top row clear and red, bottom row red and clear.
    const std::string path = writeImage(dir, "alpha.png", FIF_PNG, 2, {clear, red, red, clear});
    const Texture texture(path.c_str(), 0.5f);
    EXPECT_EQ(texture.transparency, 0.5f);
    EXPECT_NE(texture.id, 0u);
    int width = 0;
    int height = 0;
    const std::vector<Rgba> texels = readLevel0(texture.id, width, height);
    ASSERT_EQ(width, 2);
    ASSERT_EQ(height, 2);
    // Bottom row first: red, clear, then clear, red. The clear pixel keeps its colour 10, 20, 30
    // although its alpha was 0, so colours must not be multiplied by alpha.
    const std::array<Rgba, 4> expected = {{{255, 0, 0, 255}, {10, 20, 30, 255}, {10, 20, 30, 255}, {255, 0, 0, 255}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(texels[i].r, expected[i].r) << "texel " << i;
        EXPECT_EQ(texels[i].g, expected[i].g) << "texel " << i;
        EXPECT_EQ(texels[i].b, expected[i].b) << "texel " << i;
        EXPECT_EQ(texels[i].a, 255) << "texel " << i;
    }
    GLint internalFormat = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
    EXPECT_EQ(internalFormat, GL_RGB);
}

TEST_F(TextureTest, JpegNamedPngLoadsWithRepeatAndAFullMipmapChain)
{
    TempDir dir;
    const Rgba colour{200, 40, 90, 255};
    const std::string path = writeImage(dir, "really_a_jpeg.png", FIF_JPEG, 4, std::vector<Rgba>(16, colour));
    // Makes sure that the name alone would suggest PNG, so a successful load shows that the
    // contents decided the format.
    ASSERT_EQ(FreeImage_GetFIFFromFilename(path.c_str()), FIF_PNG);
    const Texture texture(path.c_str(), 1.0f);

    GLint activeUnit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    EXPECT_EQ(activeUnit, GL_TEXTURE0);
    int width = 0;
    int height = 0;
    const std::vector<Rgba> texels = readLevel0(texture.id, width, height);
    ASSERT_EQ(width, 4);
    ASSERT_EQ(height, 4);
    for (const Rgba& t : texels) {
        // JPEG is lossy, so the colour may come back a few steps off.
        EXPECT_NEAR(t.r, colour.r, 8);
        EXPECT_NEAR(t.g, colour.g, 8);
        EXPECT_NEAR(t.b, colour.b, 8);
    }
    // The texture is still bound from readLevel0.
    EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    GLint smallest = 0;
    // 4 x 4 halves to 2 x 2 at level 1 and to 1 x 1 at level 2.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(smallest, 1) << "the mipmap chain reaches 1 x 1";
}

// The chain is built by the game itself; the driver's own generator is the
// reference. The picture is not square and has detail in every channel, so a
// level made from swapped rows, columns or channels would not match.
TEST_F(TextureTest, EveryMipmapLevelMatchesTheChainTheDriverWouldGenerate)
{
    TempDir dir;
    constexpr int width = 16;
    std::vector<Rgba> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red changes by column up to 240, green mostly by row up to 195, and blue with both.
            // The modulo keeps blue within a byte.
            pixels.push_back({static_cast<BYTE>(x * 16), static_cast<BYTE>(y * 60 + x), static_cast<BYTE>((x * y * 37) % 256),
                              255});
        }
    }
    const std::string path = writeImage(dir, "detail.png", FIF_PNG, width, pixels);
    const Texture texture(path.c_str(), 1.0f);

    int w = 0;
    int h = 0;
    const std::vector<Rgba> level0 = readLevel0(texture.id, w, h);
    GLuint reference = 0;
    glGenTextures(1, &reference);
    glBindTexture(GL_TEXTURE_2D, reference);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Starts from the texels read back from the loaded texture, so both chains share level 0 and
    // differences come from the halving.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level0.data());
    glGenerateMipmap(GL_TEXTURE_2D);

    // Each side halves until it reaches 1 and then stays there, which is why 4 x 1 is followed by
    // 2 x 1.
    const std::array<std::array<int, 2>, 5> sizes{{{16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}};
    for (GLint level = 1; level < static_cast<GLint>(sizes.size()); ++level) {
        int ourWidth = 0;
        int ourHeight = 0;
        const std::vector<Rgba> ours = readLevel(texture.id, level, ourWidth, ourHeight);
        int theirWidth = 0;
        int theirHeight = 0;
        const std::vector<Rgba> theirs = readLevel(reference, level, theirWidth, theirHeight);
        // Fatal on purpose: the loop below indexes both vectors with one counter, so the sizes
        // must agree first.
        ASSERT_EQ(ourWidth, sizes[static_cast<std::size_t>(level)][0]) << "level " << level;
        ASSERT_EQ(ourHeight, sizes[static_cast<std::size_t>(level)][1]) << "level " << level;
        ASSERT_EQ(ourWidth, theirWidth);
        ASSERT_EQ(ourHeight, theirHeight);
        // Both round at every level, a little differently: the levels drift
        // apart by a step or two, far less than neighbouring texels differ.
        constexpr int drift = 2;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            EXPECT_NEAR(ours[i].r, theirs[i].r, drift) << "level " << level << " texel " << i;
            EXPECT_NEAR(ours[i].g, theirs[i].g, drift) << "level " << level << " texel " << i;
            EXPECT_NEAR(ours[i].b, theirs[i].b, drift) << "level " << level << " texel " << i;
        }
    }
    glDeleteTextures(1, &reference);
}

TEST_F(TextureTest, DestructionFreesTheGlTexture)
{
    TempDir dir;
    const std::string path = writeImage(dir, "one.png", FIF_PNG, 1, {{1, 2, 3, 255}});
    GLuint id = 0;
    {
        const Texture texture(path.c_str(), 1.0f);
        // Copied so that it can be queried after the texture object is destroyed.
        id = texture.id;
        EXPECT_EQ(glIsTexture(id), GL_TRUE);
    }
    EXPECT_EQ(glIsTexture(id), GL_FALSE);
}

// Reads the two globals at their starting values, so a test that changes them in the same process
// must put them back. Passed as modes, 1 and 1 mean GL_LINEAR_MIPMAP_NEAREST in the table below.
TEST(SamplingOptions, StartBilinearWithTheNearestMipmapLevel)
{
    EXPECT_EQ(textureSamplingQuality, 1);
    EXPECT_EQ(mipMappingQuality, 1);
}

struct FilterCase {
    int textureMode;
    int mipMapMode;
    GLint minFilter;
    GLint magFilter;
};

// GoogleTest uses this to describe a failing case, in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const FilterCase& c)
{
    return out << "modes (" << c.textureMode << ", " << c.mipMapMode << ")";
}

class SamplingQuality : public GlTest, public ::testing::WithParamInterface<FilterCase> {};

// Filters set before each case; an out-of-range mode must leave these.
constexpr GLint presetMin = GL_NEAREST_MIPMAP_LINEAR;
// Differs from the GL_LINEAR that texture mode 1 sets, so the case (1, 3) shows that a bad mipmap
// mode also holds back the magnifying filter.
constexpr GLint presetMag = GL_NEAREST;

TEST_P(SamplingQuality, SetsTheFiltersOfTheBoundTexture)
{
    const FilterCase& c = GetParam();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // The first bind turns the name into a 2D texture. No image is needed, since filters are
    // parameters that can be set and read without one.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, presetMin);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, presetMag);

    applySamplingQuality(c.textureMode, c.mipMapMode);

    EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), c.minFilter);
    EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), c.magFilter);
    // GL records a bad filter value as an error and keeps the old one, so this catches what the
    // two checks above could miss.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

// The texture mode picks nearest or linear within a level. The mipmap mode picks no mipmaps, the
// nearest level or a blend of two, and affects the minifying filter alone, because magnification
// does not use mipmaps.
INSTANTIATE_TEST_SUITE_P(
    Table, SamplingQuality,
    ::testing::Values(FilterCase{0, 0, GL_NEAREST, GL_NEAREST},
                      FilterCase{0, 1, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
                      FilterCase{0, 2, GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
                      FilterCase{1, 0, GL_LINEAR, GL_LINEAR},
                      FilterCase{1, 1, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
                      FilterCase{1, 2, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
                      // Out of range: nothing changes.
                      FilterCase{1, 3, presetMin, presetMag}, FilterCase{0, 3, presetMin, presetMag},
                      FilterCase{1, -1, presetMin, presetMag}, FilterCase{2, 1, presetMin, presetMag},
                      FilterCase{-1, 0, presetMin, presetMag}));

// The failing load runs in a child process: it ends the process on purpose.
class TextureFailure : public GlTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TextureFailure, PrintsTheErrorAndExitsWithMinusOne)
{
    // In this style the child runs the test binary afresh up to the statement, so it sets up its
    // own context, folder and file instead of inheriting them through a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string path = (dir.path() / "picture.png").string();
    // "missing" is a marker for writing no file; any other parameter is the contents of the file.
    if (std::string(GetParam()) != "missing") {
        dir.write("picture.png", GetParam());
    }
    // An exit status keeps the low eight bits, so -1 arrives as 255. Standard input is empty, so a
    // read from it ends at once instead of waiting for a key. The pattern lets other output come
    // first, but the message must fill a line of its own and be the last thing printed.
    EXPECT_EXIT(
        {
            // Diagnostics go to standard output; the check reads standard error.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            const int devNull = open("/dev/null", O_RDONLY);
            dup2(devNull, STDIN_FILENO);
            const Texture texture(path.c_str(), 1.0f);
        },
        ::testing::ExitedWithCode(255), "(^|\n)Error loading Image\n$");
}

// Named by index because the second parameter contains spaces, which test names may not have.
INSTANTIATE_TEST_SUITE_P(Images, TextureFailure, ::testing::Values("missing", "not a picture at all"),
                         [](const auto& testCase) { return testCase.index == 0 ? "missing" : "unreadable"; });

}  // namespace

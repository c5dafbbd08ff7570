/*
 * Exercises a text renderer against a live GL context and judges it by what it leaves behind: the
 * vertices in its buffer, the pixels in the framebuffer, the GL bindings and the text it prints.
 * The fixture builds a shader program whose projection is set for 1024 x 768, and the tests pass
 * it to a renderer of their own. Several tests load the font and then put handmade glyphs into the
 * renderer's glyph map, so that positions can be worked out by hand. Shader and font paths are
 * relative, which makes the working directory state that the whole process shares.
 */
#include "render/text_renderer.h"

#include "render/shader_program.h"
#include "support/gl_fixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Quad = std::array<float, 24>;  // six vertices of x, y, s, t

// The shader paths are relative, so the process has to run in a folder that has Shader as a
// sibling.
std::unique_ptr<ShaderProgram> makeTextProgram()
{
    auto program = std::make_unique<ShaderProgram>("../Shader/text.vert", "../Shader/text.frag", "");
    // The pixel tests set a viewport of the same size, so one unit of text position is one window
    // pixel.
    uploadTextProjection(*program, 1024, 768);
    return program;
}

// Everything loadGlyphs writes to standard output.
std::string loadGlyphsCapturingOutput(TextRenderer& renderer)
{
    std::ostringstream captured;
    std::streambuf* const previous = std::cout.rdbuf(captured.rdbuf());
    renderer.loadGlyphs();
    // Has to happen before captured is destroyed, or std::cout would go on writing into a dead
    // buffer.
    std::cout.rdbuf(previous);
    return captured.str();
}

// The quad of the last glyph drawn: a string's quads lie one after the
// other in the buffer, and each string replaces the buffer's contents.
Quad readQuad(GLuint vbo)
{
    Quad quad{};
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    // Counts back from the end of the buffer. After a string of three glyphs it holds 3 * 96 = 288
    // bytes, and the read starts at 192. The buffer must hold at least one quad, or the offset
    // would be negative.
    glGetBufferSubData(GL_ARRAY_BUFFER, size - static_cast<GLint>(sizeof quad), sizeof quad, quad.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return quad;
}

// Replaces the buffer with one quad of a marker value, so that a later readQuad shows whether
// drawing wrote to it.
void fillQuad(GLuint vbo, float value)
{
    Quad quad;
    quad.fill(value);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The two triangles of a quad with corners (x, y) and (x + w, y + h); t = 0 on the top edge.
Quad expectedQuad(float x, float y, float w, float h)
{
    // Vertex order is top left, bottom left, bottom right, then top left, bottom right, top right.
    // Tests that pick single floats rely on it: 0 and 1 are the left and top edge, 4 and 5 the
    // left and bottom edge, 8 the right edge.
    return {x, y + h, 0, 0, x, y, 0, 1, x + w, y, 1, 1, x, y + h, 0, 0, x + w, y, 1, 1, x + w, y + h, 1, 0};
}

// The advance is in 1/64 pixel, and top is the number of rows above the baseline. Texture and
// texture corners keep the defaults of Glyph; the layout cases compare against corners 0 and 1, so
// those defaults have to span the whole texture.
Glyph makeGlyph(int width, int rows, int left, int top, unsigned int advance)
{
    Glyph glyph;
    glyph.size = {width, rows};
    glyph.bearing = {left, top};
    glyph.advance = advance;
    return glyph;
}

// Runs from a folder of its own so that "../Fonts/arial.ttf" means what a test wants.
class ScopedWorkingDirectory {
public:
    // The old folder is stored by the initialiser, before the body changes it.
    explicit ScopedWorkingDirectory(const fs::path& directory) : previous(fs::current_path())
    {
        fs::current_path(directory);
    }
    // The working directory belongs to the process, so without this later tests could not find
    // "../Shader/text.vert".
    ~ScopedWorkingDirectory() { fs::current_path(previous); }
    // A copy would restore the folder a second time, at a moment of its own.
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    fs::path previous;
};

fs::path makeTempRoot()
{
    std::string pattern = (fs::temp_directory_path() / "marrowgate-text-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the string itself becomes the path of the new
    // folder. The caller has to remove that folder.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

class TextRendererTest : public GlTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because compiling shaders needs a current GL context.
        GlTest::SetUp();
        program = makeTextProgram();
    }

    // Owned by the fixture. Renderers get the bare pointer and are locals of the test bodies, so
    // they are gone before the program is.
    std::unique_ptr<ShaderProgram> program;
};

// ---------------------------------------------------------------------------
// Layout: where each glyph's quad goes and how far the pen moves. The last
// character of each text is a probe glyph with no bearing below the pen, so
// the quad left in the buffer shows where the pen stood when it was drawn.

struct LayoutCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters,
    // digits and underscores.
    const char* name;
    std::string text;
    float x, y, scale;
    Quad quad;
};

// GoogleTest finds this by argument type; otherwise it would print the struct as raw bytes.
void PrintTo(const LayoutCase& layout, std::ostream* os) { *os << layout.name; }

class TextLayout : public TextRendererTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TextLayout, PlacesTheLastQuadWhereThePenStands)
{
    const LayoutCase& layout = GetParam();
    TextRenderer renderer(program.get());
    loadGlyphsCapturingOutput(renderer);
    // Set after loading, so that these replace the font's own letters and the expected numbers
    // don't depend on the font.
    renderer.glyphs['a'] = makeGlyph(0, 0, 0, 0, 1000);          // advance of 15 5/8 pixels
    renderer.glyphs['b'] = makeGlyph(10, 10, 0, 10, 0);          // probe: sits on the pen, no advance
    renderer.glyphs['d'] = makeGlyph(20, 30, 3, 25, 64 * 7);     // bearing right, 5 rows below the baseline

    renderer.renderText(layout.text, layout.x, layout.y, layout.scale, {1, 1, 1});

    const Quad quad = readQuad(renderer.vbo);
    for (std::size_t i = 0; i < quad.size(); ++i) {
        EXPECT_FLOAT_EQ(quad[i], layout.quad[i]) << "float " << i;
    }
}

// In "aab" the pen moves 15 * 0.5 = 7.5 twice, from 100 to 115. In "db" the 'd' moves it by 7 and
// hangs 5 rows below the baseline, yet the probe must be back at y = 50. The literal "\x80\xff" is
// closed before "b" because a hex escape takes in as many hex digits as follow, and b is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayout,
    ::testing::Values(
        // Scaled by 2: x + 3*2, y - (30 - 25)*2, 20*2 wide, 30*2 high.
        LayoutCase{"BearingAndSizeScale", "d", 10, 40, 2.0f, expectedQuad(16, 30, 40, 60)},
        // 1000 >> 6 = 15 whole pixels, times 0.5: 7.5, not 7.8125.
        LayoutCase{"AdvanceDropsTheFractionBeforeScaling", "ab", 100, 50, 0.5f, expectedQuad(107.5f, 50, 5, 5)},
        LayoutCase{"AdvancesAddUp", "aab", 100, 50, 0.5f, expectedQuad(115, 50, 5, 5)},
        LayoutCase{"ByteAbove127DoesNotMoveThePen", "\x80\xff" "b", 100, 50, 1.0f, expectedQuad(100, 50, 10, 10)},
        LayoutCase{"GlyphAfterADescenderKeepsTheBaseline", "db", 0, 50, 1.0f, expectedQuad(7, 50, 10, 10)}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST_F(TextRendererTest, UnknownBytesGetOneAllZeroEntryAndAnEmptyQuad)
{
    TextRenderer renderer(program.get());
    loadGlyphsCapturingOutput(renderer);
    // Counted after loading, so the two equal bytes below must add exactly one entry between them.
    const std::size_t loaded = renderer.glyphs.size();

    renderer.renderText("\x80\x80", 100, 50, 1.0f, {1, 1, 1});

    ASSERT_EQ(renderer.glyphs.size(), loaded + 1);
    // The map is keyed by char. Where char is signed, 0x80 as an int is 128 but the byte in the
    // string is -128, so the cast is needed to find it.
    const Glyph& added = renderer.glyphs.at(static_cast<char>(0x80));
    EXPECT_EQ(added.texture, 0u);
    EXPECT_EQ(added.size, glm::ivec2(0));
    EXPECT_EQ(added.bearing, glm::ivec2(0));
    EXPECT_EQ(added.advance, 0u);
    EXPECT_EQ(readQuad(renderer.vbo), expectedQuad(100, 50, 0, 0));
}

TEST_F(TextRendererTest, SpaceDrawsAnEmptyQuadAndMovesThePen)
{
    TextRenderer renderer(program.get());
    loadGlyphsCapturingOutput(renderer);
    const Glyph space = renderer.glyphs.at(' ');
    // With an advance below one pixel the last check would hold even if the pen had stayed where
    // it was.
    ASSERT_GT(space.advance >> 6, 0u);

    renderer.renderText(" ", 100, 50, 1.0f, {1, 1, 1});
    const Quad spaceQuad = readQuad(renderer.vbo);
    EXPECT_FLOAT_EQ(spaceQuad[8], spaceQuad[0]) << "zero width";
    EXPECT_FLOAT_EQ(spaceQuad[1], spaceQuad[5]) << "zero height";

    renderer.glyphs['b'] = makeGlyph(10, 10, 0, 10, 0);
    renderer.renderText(" b", 100, 50, 1.0f, {1, 1, 1});
    // Float 4 is the left edge, which equals the pen position because the probe has no left
    // bearing.
    EXPECT_FLOAT_EQ(readQuad(renderer.vbo)[4], 100.0f + static_cast<float>(space.advance >> 6));
}

TEST_F(TextRendererTest, DescenderReachesBelowTheBaseline)
{
    TextRenderer renderer(program.get());
    loadGlyphsCapturingOutput(renderer);
    const Glyph p = renderer.glyphs.at('p');
    // Rows beyond the bearing lie below the baseline. Without any, the checks below would say
    // nothing about descenders.
    ASSERT_GT(p.size.y, p.bearing.y) << "the font's 'p' should descend";

    renderer.renderText("p", 100, 50, 1.0f, {1, 1, 1});

    const Quad quad = readQuad(renderer.vbo);
    const float bottom = quad[5];
    const float top = quad[1];
    // If 'p' had 35 rows and a bearing of 26, say, 9 rows would hang down and the bottom edge
    // would be at 41.
    EXPECT_FLOAT_EQ(bottom, 50.0f - static_cast<float>(p.size.y - p.bearing.y));
    EXPECT_LT(bottom, 50.0f);
    EXPECT_GT(top, 50.0f);
}

TEST_F(TextRendererTest, EmptyTextDrawsNothingButLeavesTheTextStateSelected)
{
    TextRenderer renderer(program.get());
    loadGlyphsCapturingOutput(renderer);
    // From here on the state is set to differ from what is expected after drawing, so each check
    // below can tell that renderText changed it, or in the case of the buffer left it alone.
    fillQuad(renderer.vbo, -7.0f);
    GLuint stray = 0;
    glGenTextures(1, &stray);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, stray);
    glActiveTexture(GL_TEXTURE1);
    glUseProgram(0);

    renderer.renderText("", 10, 10, 1.0f, {0.25f, 0.5f, 0.75f});

    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program->program);
    GLint activeUnit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    EXPECT_EQ(activeUnit, GL_TEXTURE0);
    GLint bound = -1;
    // Reports the binding of the active unit. It means something because unit 0 was just found
    // active, and that is where the stray texture was bound.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    GLint vertexArray = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    EXPECT_EQ(vertexArray, 0);
    float colour[3] = {};
    // Reads the colour stored in the program, which shows that it was uploaded although there was
    // nothing to draw.
    glGetUniformfv(program->program, program->uniformLocation("textColor"), colour);
    EXPECT_EQ(glm::vec3(colour[0], colour[1], colour[2]), glm::vec3(0.25f, 0.5f, 0.75f));
    Quad untouched;
    untouched.fill(-7.0f);
    EXPECT_EQ(readQuad(renderer.vbo), untouched);
    glDeleteTextures(1, &stray);
}

// ---------------------------------------------------------------------------
// Pixels: the projection maps window pixels with the origin at the lower left,
// and t = 0 is the bitmap's top row.

TEST_F(TextRendererTest, GlyphLandsOnItsWindowPixelsTopRowUp)
{
    TextRenderer renderer(program.get());
    loadGlyphsCapturingOutput(renderer);
    // An 8x8 bitmap whose first (top) row alone is fully covered.
    unsigned char bitmap[64] = {};
    for (int i = 0; i < 8; ++i) {
        bitmap[i] = 255;
    }
    // A bearing equal to the row count puts the bottom edge of the quad on the baseline.
    Glyph bar = makeGlyph(8, 8, 0, 8, 0);
    glGenTextures(1, &bar.texture);
    glBindTexture(GL_TEXTURE_2D, bar.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, 8, 8, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap);
    // The default minifying filter needs mipmaps, and with one level the texture would be
    // incomplete. Nearest sampling also keeps the covered row from bleeding into the next.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    renderer.glyphs['#'] = bar;  // the renderer frees it with the others

    glViewport(0, 0, 1024, 768);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.renderText("#", 100, 200, 1.0f, {0, 1, 0});

    // Quad rows 200..207 from the bottom; only the top row, 207, is covered.
    unsigned char pixels[10 * 10 * 4] = {};
    // The block starts one pixel left of and below the quad, so it includes a one-pixel border
    // that must stay black.
    glReadPixels(99, 199, 10, 10, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            // Row 8 of the block is window row 199 + 8 = 207, and columns 1 to 8 are window
            // columns 100 to 107.
            const bool inside = row == 8 && column >= 1 && column <= 8;
            // The + 1 picks the green channel, the one the text colour lights.
            EXPECT_EQ(pixels[(row * 10 + column) * 4 + 1], inside ? 255 : 0)
                << "window pixel " << 99 + column << "," << 199 + row;
        }
    }
}

// A glyph of the font drawn from the shared glyph texture looks exactly as
// the same bitmap drawn from a texture of its own, clamped to its edge: at
// the fractional pen positions and scales the screens use.
struct PlacementCase {
    const char* name;
    float x, y, scale;
};

void PrintTo(const PlacementCase& placement, std::ostream* os) { *os << placement.name; }

class SharedGlyphTexture : public TextRendererTest, public ::testing::WithParamInterface<PlacementCase> {};

// Returns a 200 x 100 block of RGBA pixels with the pen 20 columns in and 40 rows up, which leaves
// room for descenders. Two results can be compared byte by byte when their positions truncate to
// the same whole pixels.
std::vector<unsigned char> drawnPixels(TextRenderer& renderer, const std::string& text, const PlacementCase& at)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.renderText(text, at.x, at.y, at.scale, {1, 1, 1});
    std::vector<unsigned char> pixels(200 * 100 * 4);
    glReadPixels(static_cast<GLint>(at.x) - 20, static_cast<GLint>(at.y) - 40, 200, 100, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    return pixels;
}

// The glyph's bitmap cut out of the shared texture into a texture of its own.
GLuint ownTextureOf(const Glyph& glyph)
{
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_2D, glyph.texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<unsigned char> atlas(static_cast<std::size_t>(width * height));
    // Rows are packed without padding. The default alignment of 4 would pad rows whose width is
    // not a multiple of 4 and write past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
    // Texture corners are fractions of the shared texture. A topLeft.x of 0.25 in a texture 256
    // wide is column 64.
    const int left = static_cast<int>(glyph.topLeft.x * static_cast<float>(width));
    const int top = static_cast<int>(glyph.topLeft.y * static_cast<float>(height));
    std::vector<unsigned char> bitmap;
    for (int row = 0; row < glyph.size.y; ++row) {
        for (int column = 0; column < glyph.size.x; ++column) {
            bitmap.push_back(atlas[static_cast<std::size_t>((top + row) * width + left + column)]);
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The cut-out rows are as wide as the glyph. With an alignment of 4, a glyph 5 wide would be
    // read 8 bytes to a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, glyph.size.x, glyph.size.y, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Linear without mipmaps, so the single level uploaded is enough for a complete texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

TEST_P(SharedGlyphTexture, DrawsEachGlyphAsATextureOfItsOwnWould)
{
    TextRenderer renderer(program.get());
    loadGlyphsCapturingOutput(renderer);
    glViewport(0, 0, 1024, 768);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Wide and narrow glyphs, with neighbours on every side in the shared texture.
    for (const char code : std::string("AWgij|")) {
        SCOPED_TRACE(std::string(1, code));
        const std::vector<unsigned char> shared = drawnPixels(renderer, std::string(1, code), GetParam());
        Glyph alone = renderer.glyphs.at(code);
        // Has to come before the corners are reset, because ownTextureOf uses the old texture and
        // topLeft to find the bitmap.
        alone.texture = ownTextureOf(alone);
        alone.topLeft = glm::vec2(0.0f);
        alone.bottomRight = glm::vec2(1.0f);
        renderer.glyphs['#'] = alone;  // the renderer frees it with the others
        const std::vector<unsigned char> own = drawnPixels(renderer, "#", GetParam());

        int largest = 0;
        long lit = 0;
        // Steps from pixel to pixel and looks at red alone; the text is white on black, so green
        // and blue would tell the same.
        for (std::size_t i = 0; i < shared.size(); i += 4) {
            largest = std::max(largest, std::abs(shared[i] - own[i]));
            lit += own[i] > 0 ? 1 : 0;
        }
        // Two black pictures would also be equal, so the glyph must be seen to draw something.
        EXPECT_GT(lit, 0) << "the glyph should show";
        EXPECT_LE(largest, 1) << "largest difference in a channel";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedGlyphTexture,
                         ::testing::Values(PlacementCase{"HelpLine", 10.4f, 300.0f, 0.4f},
                                           PlacementCase{"Notice", 461.7f, 384.0f, 0.5f},
                                           PlacementCase{"Title", 212.0f, 484.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<PlacementCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(TextRendererTest, AStringMixingTexturesDrawsEveryGlyphFromItsOwn)
{
    TextRenderer renderer(program.get());
    loadGlyphsCapturingOutput(renderer);
    // An 8x8 bitmap fully covered, with a texture of its own.
    const std::vector<unsigned char> full(64, 255);
    // The advance is 10 pixels for a block 8 wide, so the 'I' after it starts with the pen at 110.
    Glyph block = makeGlyph(8, 8, 0, 8, 10 * 64);
    glGenTextures(1, &block.texture);
    glBindTexture(GL_TEXTURE_2D, block.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, 8, 8, 0, GL_RED, GL_UNSIGNED_BYTE, full.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    renderer.glyphs['#'] = block;

    glViewport(0, 0, 1024, 768);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const std::vector<unsigned char> mixed = drawnPixels(renderer, "#I#", {"", 100.0f, 200.0f, 1.0f});
    // The pen stands where it did for the 'I' in the mixed string, so the two can be compared
    // pixel by pixel.
    const std::vector<unsigned char> glyphAlone = drawnPixels(renderer, "I", {"", 110.0f, 200.0f, 1.0f});

    // Window x 100..107 and 110 + advance of I .. +8 are the blocks; between them the I.
    auto green = [](const std::vector<unsigned char>& pixels, int x, int y) {
        // The block read for a pen at (100, 200) starts at window pixel (80, 160). For (103, 200)
        // the index is (40 * 200 + 23) * 4 + 1 = 32093.
        return pixels[static_cast<std::size_t>(((y - 160) * 200 + (x - 80)) * 4 + 1)];
    };
    const int afterI = 110 + static_cast<int>(renderer.glyphs.at('I').advance >> 6);
    for (int y = 200; y < 208; ++y) {
        EXPECT_EQ(green(mixed, 103, y), 255) << "first block, row " << y;
        EXPECT_EQ(green(mixed, afterI + 3, y), 255) << "second block, row " << y;
    }
    long same = 0;
    long lit = 0;
    for (int y = 160; y < 260; ++y) {
        for (int x = 110; x < afterI; ++x) {
            // This block was read for a pen at x = 110, so its first column is window column 90
            // and not 80.
            const int fromAlone = glyphAlone[static_cast<std::size_t>(((y - 160) * 200 + (x - 90)) * 4 + 1)];
            lit += fromAlone > 0 ? 1 : 0;
            same += green(mixed, x, y) == fromAlone ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 0);
    // Every pixel between the blocks has to match, over 100 rows and the whole advance of the 'I'.
    EXPECT_EQ(same, static_cast<long>(100 * (afterI - 110))) << "the I between the blocks as drawn alone";
}

// ---------------------------------------------------------------------------
// Loading.

TEST_F(TextRendererTest, LoadsAllOfTheFirst128CodesQuietly)
{
    TextRenderer renderer(program.get());
    const std::string output = loadGlyphsCapturingOutput(renderer);

    EXPECT_EQ(output, "");
    ASSERT_EQ(renderer.glyphs.size(), 128u);
    // With 128 distinct keys, a lowest of 0 and a highest of 127 leave no room for gaps.
    EXPECT_EQ(renderer.glyphs.begin()->first, 0);
    EXPECT_EQ(renderer.glyphs.rbegin()->first, 127);
    const Glyph& a = renderer.glyphs.at('A');
    EXPECT_TRUE(glIsTexture(a.texture));
    EXPECT_EQ(a.size, glm::ivec2(32, 33));  // Liberation Sans at 48 px
    EXPECT_EQ(a.advance, 32u * 64u);
    GLint alignment = 0;
    // The setting belongs to the context and outlasts loadGlyphs, so later uploads see it too.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
}

struct MissingFontCase {
    const char* name;
    const char* fontContents;  // nullptr: no font file at all
};

void PrintTo(const MissingFontCase& font, std::ostream* os) { *os << font.name; }

class TextRendererWithoutFont : public TextRendererTest, public ::testing::WithParamInterface<MissingFontCase> {};

TEST_P(TextRendererWithoutFont, ReportsEveryGlyphAndStillDrawsNothing)
{
    const fs::path root = makeTempRoot();
    // The renderer looks for "../Fonts/arial.ttf", which from bin is the Fonts folder of this
    // root.
    fs::create_directories(root / "bin");
    if (GetParam().fontContents != nullptr) {
        fs::create_directories(root / "Fonts");
        // The temporary stream closes at the end of the statement, so the contents are on disk
        // before loading starts.
        std::ofstream(root / "Fonts" / "arial.ttf") << GetParam().fontContents;
    }
    TextRenderer renderer(program.get());
    std::string output;
    {
        const ScopedWorkingDirectory inBin(root / "bin");
        output = loadGlyphsCapturingOutput(renderer);
    }
    // Runs after the block above has switched back, so the process is no longer inside the folder
    // being removed.
    fs::remove_all(root);

    // The output is compared byte for byte: one line for the font, then one for each of the 128
    // codes.
    std::string expected = "ERROR::FREETYPE: Failed to load font\n";
    for (int i = 0; i < 128; ++i) {
        expected += "ERROR::FREETYTPE: Failed to load Glyph\n";
    }
    EXPECT_EQ(output, expected);
    EXPECT_TRUE(renderer.glyphs.empty());
    ASSERT_TRUE(glIsBuffer(renderer.vbo));
    glBindBuffer(GL_ARRAY_BUFFER, renderer.vbo);
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Room for one quad of 24 floats of 4 bytes, which is set up even when the font fails.
    EXPECT_EQ(size, 96);

    // The game goes on without text.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The loop above has emptied the error flags, so an error found after this call comes from
    // drawing.
    renderer.renderText("GAME OVER", 100, 100, 1.0f, {0.9f, 0, 0});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // "GAME OVER" has nine characters, the space included, and E occurs twice.
    EXPECT_EQ(renderer.glyphs.size(), 8u) << "one empty entry per distinct character";
}

INSTANTIATE_TEST_SUITE_P(Cases, TextRendererWithoutFont,
                         ::testing::Values(MissingFontCase{"NoFontFile", nullptr},
                                           MissingFontCase{"NotAFont", "this is not a TrueType font"}),
                         [](const ::testing::TestParamInfo<MissingFontCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(TextRendererTest, DestructionFreesGlyphTexturesAndQuadBuffers)
{
    GLuint texture = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    {
        TextRenderer renderer(program.get());
        loadGlyphsCapturingOutput(renderer);
        // The names are copied out because they are needed after the renderer is gone.
        texture = renderer.glyphs.at('A').texture;
        vao = renderer.vao;
        vbo = renderer.vbo;
        ASSERT_TRUE(glIsTexture(texture));
        ASSERT_TRUE(glIsVertexArray(vao));
    }
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_FALSE(glIsBuffer(vbo));
}

}  // namespace

/*
 * Tests building shader programs from files, both when it fails and when it succeeds. A failed
 * load or compile ends the process, so those cases run in a separate probe program and are judged
 * by its exit status and output. The shaders the game ships are instead built inside the test's
 * own GL context, where their uniforms, inputs and outputs can be queried by name.
 */
#include "render/shader_program.h"

#include "support/gl_fixture.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const goodVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(position, 1.0); }
)";
const char* const goodFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";
// Differs from the good fragment shader only by the missing semicolon after `vec4(1.0)`, so the
// file loads but does not compile.
const char* const brokenFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0) }
)";
// Emits each triangle unchanged; it is here to add a third stage that links with the other two.
const char* const passThroughGeometry = R"(#version 330 core
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
void main() {
    for (int i = 0; i < 3; ++i) { gl_Position = gl_in[i].gl_Position; EmitVertex(); }
    EndPrimitive();
}
)";

// Runs the probe in a child process, because the exit on failure would otherwise end the whole
// test run. An empty `geometry` is still passed as an argument.
ProcessResult probe(const std::string& vertex, const std::string& fragment, const std::string& geometry = "")
{
    return runProcess({MARROWGATE_SHADER_PROBE, vertex, fragment, geometry}, ".");
}

TEST(ShaderProgramFailure, MissingFileStopsAtTheFirstWithItsPath)
{
    TempDir dir;
    const std::string missingVertex = (dir.path() / "missing.vert").string();
    const std::string missingFragment = (dir.path() / "missing.frag").string();
    const ProcessResult result = probe(missingVertex, missingFragment);
    // Comparing the whole output, not a part of it, is what proves that no second message
    // followed.
    EXPECT_EQ(result.exitStatus, 1);
    // Only the first file is named: the second was never opened.
    EXPECT_EQ(result.output, "ERROR: Load file" + missingVertex + ".\n");
}

TEST(ShaderProgramFailure, CompileErrorPrintsTheDriverLogAndExits)
{
    TempDir dir;
    const ProcessResult result =
        probe(dir.write("good.vert", goodVertex), dir.write("broken.frag", brokenFragment));
    EXPECT_EQ(result.exitStatus, 1);
    // The wording of the log belongs to the driver, so only the word is looked for. The search is
    // case-sensitive, so the "ERROR" of the load message does not satisfy it.
    EXPECT_NE(result.output.find("error"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("ERROR: Load file"), std::string::npos);
    // The probe's success line must be absent as well, which shows it stopped before reporting a
    // link.
    EXPECT_EQ(result.output.find("linked"), std::string::npos);
}

TEST(ShaderProgramFailure, AnEmptyGeometryPathLeavesTheStageOut)
{
    TempDir dir;
    const std::string vertex = dir.write("good.vert", goodVertex);
    const std::string fragment = dir.write("good.frag", goodFragment);
    const ProcessResult twoStages = probe(vertex, fragment);
    EXPECT_EQ(twoStages.exitStatus, 0);
    EXPECT_EQ(twoStages.output, "linked with 2 stages\n");
    const ProcessResult threeStages = probe(vertex, fragment, dir.write("pass.geom", passThroughGeometry));
    EXPECT_EQ(threeStages.exitStatus, 0);
    EXPECT_EQ(threeStages.output, "linked with 3 stages\n");
}

class ShippedShaders : public GlTest {};

// Every uniform and input the game uploads or binds must be live in the
// shipped programs, or the upload silently goes nowhere.
TEST_F(ShippedShaders, CompileLinkAndExposeWhatTheGameUploads)
{
    // What one program must offer. `inputs` are vertex attributes, and `writesColour` is false for
    // the depth program, which is not asked for a `fragColor` output.
    struct Expectation {
        const char* vertex;
        const char* fragment;
        std::vector<const char*> uniforms;
        std::vector<const char*> inputs;
        bool writesColour;
    };
    // Asking for `pointLights[15]` requires at least 16 live array entries, as a name past the end
    // has no location. The scene program must stay first, since its `position` is the reference
    // for the rest.
    const std::vector<Expectation> programs = {
        {"../Shader/normals.vert", "../Shader/normals.frag",
         {"modelMatrix", "viewMatrix", "projectionMatrix", "view_proj", "transparency", "lightPointsLen",
          "activeLight", "DepthBiasMVP", "shadowMap", "diffuseTexture", "shadowActive", "lightRange",
          "pointLights[0].Position", "pointLights[0].diffuse", "pointLights[0].specular",
          "pointLights[0].constantAttenuation", "pointLights[0].linearAttenuation",
          "pointLights[0].quadraticAttenuation", "pointLights[0].spotCutoff", "pointLights[0].spotExponent",
          "pointLights[0].spotDirection", "pointLights[0].intensity", "pointLights[15].Position"},
         {"position", "normals", "uv"}, true},
        {"../Shader/depthshader.vert", "../Shader/depthshader.frag", {"lightSpaceMatrix", "modelMatrix"},
         {"position"}, false},
        {"../Shader/text.vert", "../Shader/text.frag", {"projection", "textColor"}, {}, true},
    };
    // -2 means no program has been looked at yet; -1 would not do, as GL returns it for an
    // attribute that does not exist.
    GLint scenePosition = -2;
    for (const Expectation& expected : programs) {
        const ShaderProgram program(expected.vertex, expected.fragment, "");
        for (const char* uniform : expected.uniforms) {
            // Declaring a uniform is not enough: the linker may drop one that does not affect the
            // result, and its location is then -1.
            EXPECT_GE(glGetUniformLocation(program.program, uniform), 0) << expected.vertex << " " << uniform;
        }
        for (const char* attribute : expected.inputs) {
            EXPECT_GE(glGetAttribLocation(program.program, attribute), 0) << expected.vertex << " " << attribute;
        }
        if (expected.writesColour) {
            // Location 0 is the first colour output; a missing `fragColor` would give -1.
            EXPECT_EQ(glGetFragDataLocation(program.program, "fragColor"), 0) << expected.fragment;
        }
        // The depth pass reuses the scene's vertex arrays.
        const GLint position = glGetAttribLocation(program.program, "position");
        if (scenePosition == -2) {
            // Taken from the first program even if it is -1; later programs without a `position`
            // are skipped by the test below.
            scenePosition = position;
        } else if (position >= 0) {
            EXPECT_EQ(position, scenePosition);
        }
    }
    // The text program takes its quad at location 0.
    const ShaderProgram text("../Shader/text.vert", "../Shader/text.frag", "");
    EXPECT_EQ(glGetAttribLocation(text.program, "vertex"), 0);
    // GL keeps an error flag until it is read, so this one check also covers the calls made in the
    // loop.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

/*
 * Builds GL programs from shader files and shares one linked program among records whose final
 * source texts are equal. A constructor reads the stages, inserts the definitions and then asks a
 * map of weak references, which compiles only when no live program has that text. Each record
 * holds a shared reference beside plain copies of the GL names, so the last reference deletes the
 * GL objects and must go while the GL context is still there. A file that cannot be read, or a
 * stage that fails to compile or link, ends the process.
 */
#include "render/shader_program.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// Shader failures end the process at once: nothing can be drawn without them.
[[noreturn]] void failShader(const std::string& message)
{
    std::cout << message << std::endl;
    std::exit(1);
}

// Shaders and programs have separate GL queries, hence the flag. The length GL reports includes
// the closing null character, at which the returned string ends.
std::string readInfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) {
        return {};
    }
    std::vector<char> log(static_cast<std::size_t>(length));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return std::string(log.data());
}

}  // namespace

// The GL side of a program, shared by every record built from the same sources.
struct LinkedProgram {
    // 0 means not created; a stage that is left out keeps it, and both the attaching and the
    // deleting loop skip it.
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint geometryShader = 0;

    LinkedProgram() = default;
    ~LinkedProgram()
    {
        // Deleting the program detaches its shaders, so the deletes after it can free them at
        // once. While the program is still in use, GL puts all of this off until another takes its
        // place.
        glDeleteProgram(program);
        for (const GLuint shader : {vertexShader, fragmentShader, geometryShader}) {
            if (shader != 0) {
                glDeleteShader(shader);
            }
        }
    }
    // A copy would delete the same GL objects a second time.
    LinkedProgram(const LinkedProgram&) = delete;
    LinkedProgram& operator=(const LinkedProgram&) = delete;
};

namespace {

// An empty path gives no source: that stage is left out.
std::optional<std::string> readSource(const std::string& path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream file(path);
    if (!file.good()) {
        failShader("ERROR: Load file" + path + ".");
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

GLuint compileShader(const std::string& source, GLenum type)
{
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        failShader("ERROR: Could not create Shader.");
    }
    const char* sourcePointer = source.c_str();
    glShaderSource(shader, 1, &sourcePointer, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        failShader(readInfoLog(shader, false));
    }
    return shader;
}

// No value means the stage is left out, while an empty text is still compiled as a stage.
struct Sources {
    std::optional<std::string> vertex;
    std::optional<std::string> fragment;
    std::optional<std::string> geometry;
};

std::shared_ptr<const LinkedProgram> compileAndLink(const Sources& sources)
{
    auto linked = std::make_shared<LinkedProgram>();
    linked->program = glCreateProgram();
    if (linked->program == 0) {
        failShader("ERROR: Could not create Program.");
    }
    if (sources.vertex) {
        linked->vertexShader = compileShader(*sources.vertex, GL_VERTEX_SHADER);
    }
    if (sources.fragment) {
        linked->fragmentShader = compileShader(*sources.fragment, GL_FRAGMENT_SHADER);
    }
    if (sources.geometry) {
        linked->geometryShader = compileShader(*sources.geometry, GL_GEOMETRY_SHADER);
    }
    for (const GLuint shader : {linked->vertexShader, linked->fragmentShader, linked->geometryShader}) {
        if (shader != 0) {
            glAttachShader(linked->program, shader);
        }
    }
    // Only takes effect at the next link, so it has to stand before glLinkProgram. It ties the
    // output fragColor to colour number 0.
    glBindFragDataLocation(linked->program, 0, "fragColor");
    glLinkProgram(linked->program);
    GLint ok = 0;
    glGetProgramiv(linked->program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        failShader(readInfoLog(linked->program, true));
    }
    return linked;
}

// Keyed by the sources themselves, so an edited shader file is compiled anew.
std::map<std::string, std::weak_ptr<const LinkedProgram>>& linkedPrograms()
{
    // The weak references keep no program alive. An expired entry stays under its key until
    // sharedProgram fills it again.
    static std::map<std::string, std::weak_ptr<const LinkedProgram>> programs;
    return programs;
}

std::shared_ptr<const LinkedProgram> sharedProgram(const Sources& sources)
{
    std::map<std::string, std::weak_ptr<const LinkedProgram>>& programs = linkedPrograms();
    // The marks and the closing null characters keep the stages apart: vertex "A", fragment "B"
    // and no geometry give +A, +B and -, each followed by a null character. Without them, text
    // moved from one stage to the next could give the same key.
    std::string key;
    for (const std::optional<std::string>* source : {&sources.vertex, &sources.fragment, &sources.geometry}) {
        // A stage left out and an empty one are not the same program.
        key += source->has_value() ? '+' : '-';
        key += source->value_or("");
        key += '\0';
    }
    // A new key gets an empty reference here, so a first request and an expired program take the
    // same path below.
    std::weak_ptr<const LinkedProgram>& entry = programs[key];
    std::shared_ptr<const LinkedProgram> linked = entry.lock();
    if (!linked) {
        linked = compileAndLink(sources);
        entry = linked;
    }
    return linked;
}

}  // namespace

namespace {

// The #version line must stay the first line of a stage.
void insertAfterVersionLine(std::optional<std::string>& source, const std::string& definitions)
{
    // With no definitions the text stays as it was, so such a record shares its program with one
    // from the three-argument constructor.
    if (!source || definitions.empty()) {
        return;
    }
    const std::size_t lineEnd = source->find('\n');
    // In a source starting with "#version 330" and a line break, the break is at 12, so the
    // definitions go in at 13, the start of the second line.
    source->insert(lineEnd == std::string::npos ? source->size() : lineEnd + 1, definitions);
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& vertexPath, const std::string& fragmentPath,
                             const std::string& geometryPath)
    : ShaderProgram(vertexPath, fragmentPath, geometryPath, "")
{
}

ShaderProgram::ShaderProgram(const std::string& vertexPath, const std::string& fragmentPath,
                             const std::string& geometryPath, const std::string& definitions)
{
    Sources sources;
    sources.vertex = readSource(vertexPath);
    sources.fragment = readSource(fragmentPath);
    sources.geometry = readSource(geometryPath);
    for (std::optional<std::string>* source : {&sources.vertex, &sources.fragment, &sources.geometry}) {
        insertAfterVersionLine(*source, definitions);
    }
    // The definitions are already in the texts here, so they become part of the key and a variant
    // gets a program of its own.
    linked = sharedProgram(sources);
    program = linked->program;
    vertexShader = linked->vertexShader;
    fragmentShader = linked->fragmentShader;
    geometryShader = linked->geometryShader;
}

ShaderProgram::~ShaderProgram() = default;

GLint ShaderProgram::uniformLocation(std::string_view name) const
{
    // The map's transparent comparison takes the string_view as it is, so a repeated lookup builds
    // no string.
    const auto found = uniformLocations.find(name);
    if (found != uniformLocations.end()) {
        return found->second;
    }
    const std::string key(name);
    // GL needs a null-terminated name, which a string_view does not promise. A result of -1 is
    // kept too, so an absent uniform is asked for only once.
    const GLint location = glGetUniformLocation(program, key.c_str());
    uniformLocations.emplace(key, location);
    return location;
}

// The GL objects go with the record only if no other record or held reference still shares them.
void destroyShaderProgram(ShaderProgram* shaderProgram) { delete shaderProgram; }

void holdLivePrograms(std::vector<std::shared_ptr<const void>>& held)
{
    for (const auto& [sources, program] : linkedPrograms()) {
        // Expired entries give nothing to hold. Although the type is erased to const void, the
        // shared reference still runs LinkedProgram's destructor when the last one goes.
        if (std::shared_ptr<const LinkedProgram> linked = program.lock()) {
            held.push_back(std::move(linked));
        }
    }
}

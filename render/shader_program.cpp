#include "render/shader_program.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

// Shader failures end the process at once: nothing can be drawn without them.
[[noreturn]] void failShader(const std::string& message)
{
    std::cout << message << std::endl;
    std::exit(1);
}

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

ShaderProgram::ShaderProgram(const std::string& vertexPath, const std::string& fragmentPath,
                             const std::string& geometryPath)
{
    program = glCreateProgram();
    if (program == 0) {
        failShader("ERROR: Could not create Program.");
    }
    if (!vertexPath.empty()) {
        loadShader(vertexPath, GL_VERTEX_SHADER, vertexShader);
    }
    if (!fragmentPath.empty()) {
        loadShader(fragmentPath, GL_FRAGMENT_SHADER, fragmentShader);
    }
    if (!geometryPath.empty()) {
        loadShader(geometryPath, GL_GEOMETRY_SHADER, geometryShader);
    }
    link();
}

ShaderProgram::~ShaderProgram()
{
    glDeleteProgram(program);
    for (const GLuint shader : {vertexShader, fragmentShader, geometryShader}) {
        if (shader != 0) {
            glDeleteShader(shader);
        }
    }
}

void ShaderProgram::loadShader(const std::string& path, GLenum type, GLuint& target)
{
    std::ifstream file(path);
    if (!file.good()) {
        failShader("ERROR: Load file" + path + ".");
    }
    std::stringstream text;
    text << file.rdbuf();
    file.close();
    const std::string source = text.str();

    target = glCreateShader(type);
    if (target == 0) {
        failShader("ERROR: Could not create Shader.");
    }
    const char* sourcePointer = source.c_str();
    glShaderSource(target, 1, &sourcePointer, nullptr);
    glCompileShader(target);
    GLint compiled = 0;
    glGetShaderiv(target, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        failShader(readInfoLog(target, false));
    }
}

void ShaderProgram::link()
{
    for (const GLuint shader : {vertexShader, fragmentShader, geometryShader}) {
        if (shader != 0) {
            glAttachShader(program, shader);
        }
    }
    glBindFragDataLocation(program, 0, "fragColor");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        failShader(readInfoLog(program, true));
    }
}

GLint ShaderProgram::uniformLocation(const std::string& name) const
{
    const auto found = uniformLocations.find(name);
    if (found != uniformLocations.end()) {
        return found->second;
    }
    const GLint location = glGetUniformLocation(program, name.c_str());
    uniformLocations.emplace(name, location);
    return location;
}

void destroyShaderProgram(ShaderProgram* shaderProgram) { delete shaderProgram; }

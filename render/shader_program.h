#pragma once

#include <GL/glew.h>

#include <string>
#include <unordered_map>

// One linked GL program and the shader objects it was linked from. Owns all
// four GL objects; they go together when the record goes. Every failure while
// building ends the process with status 1.
struct ShaderProgram {
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint geometryShader = 0;

    // An empty path leaves that stage out.
    ShaderProgram(const std::string& vertexPath, const std::string& fragmentPath,
                  const std::string& geometryPath);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Location of a uniform of this program, looked up once per name.
    GLint uniformLocation(const std::string& name) const;

private:
    void loadShader(const std::string& path, GLenum type, GLuint& target);
    void link();

    mutable std::unordered_map<std::string, GLint> uniformLocations;
};

// Deletes the program, then its vertex, fragment and geometry shaders, then the record.
void destroyShaderProgram(ShaderProgram* shaderProgram);

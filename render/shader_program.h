#pragma once

#include <GL/glew.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct LinkedProgram;

// One linked GL program and the shader objects it was linked from. Every
// failure while building ends the process with status 1.
//
// Records built from the same shader sources share one linked GL program:
// compiling it again would cost a software rasteriser a noticeable pause at
// the next draw. The GL objects go with the last record that uses them.
struct ShaderProgram {
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint geometryShader = 0;

    // An empty path leaves that stage out.
    ShaderProgram(const std::string& vertexPath, const std::string& fragmentPath,
                  const std::string& geometryPath);
    // A variant of the same files: `definitions` (lines such as
    // "#define NAME\n") go right after each stage's #version line.
    ShaderProgram(const std::string& vertexPath, const std::string& fragmentPath, const std::string& geometryPath,
                  const std::string& definitions);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Location of a uniform of this program, looked up once per name; asking
    // again allocates nothing.
    GLint uniformLocation(std::string_view name) const;

private:
    std::shared_ptr<const LinkedProgram> linked;
    mutable std::map<std::string, GLint, std::less<>> uniformLocations;
};

// Deletes the program, then its vertex, fragment and geometry shaders, then the record.
void destroyShaderProgram(ShaderProgram* shaderProgram);

// Adds a reference to every linked program some record uses now, so that they
// outlive those records: a restart frees the previous game before it builds
// the next one, which takes the programs over.
void holdLivePrograms(std::vector<std::shared_ptr<const void>>& held);

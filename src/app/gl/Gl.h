#pragma once
// Small OpenGL helpers for the renderer (the GL of each backend: GlApi.h).
#include <string>

#include "app/gl/GlApi.h"

namespace app::gl {

// A linked shader program. Compile errors come back as one line naming the shader.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string* error);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint Id() const { return id_; }

private:
    GLuint id_ = 0;
};

// The first GL error since the last call, as text ("" when none).
std::string TakeError();

}  // namespace app::gl

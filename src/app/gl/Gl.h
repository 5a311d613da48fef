#pragma once
// Small OpenGL helpers for the renderer: GL 3.3 core through libepoxy on the desktop,
// OpenGL ES 3.0 (WebGL 2) in the browser. The renderer is the same on both; only the
// shaders' first lines differ (see kShaderPrelude).
#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// After gl3.h: the anisotropic filtering constant.
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

namespace app::gl {

// Put before every shader: the GLSL version, and for GLSL ES the precision (high, as the
// desktop has it: fog distances and world positions need it).
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
#endif

// Whether the context offers the extension ("GL_EXT_texture_filter_anisotropic").
bool HasExtension(const char* name);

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

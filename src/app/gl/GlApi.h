#pragma once
// The OpenGL the renderer is compiled against: GL 3.3 core through libepoxy on the desktop,
// OpenGL ES 3.0 (WebGL 2) through Emscripten's headers in the browser. The renderer is the
// same on both; only the shaders' first lines differ (kShaderPrelude).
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

// The depth range: GL ES has only the float form, desktop GL 3.3 only the double one.
inline void DepthRange(double nearZ, double farZ) {
#ifdef __EMSCRIPTEN__
    glDepthRangef(static_cast<float>(nearZ), static_cast<float>(farZ));
#else
    glDepthRange(nearZ, farZ);
#endif
}

// Whether the context offers the extension ("GL_EXT_texture_filter_anisotropic").
bool HasExtension(const char* name);

}  // namespace app::gl

/*
 * Turns GLSL source into linked programs and answers small queries about the GL context. Compile
 * makes one shader, Build links a vertex and a fragment shader, and Get runs Build once per
 * variant key and remembers whether it worked. A failure travels up as an empty result, with the
 * reason in the optional error string. All of this, the Program destructor included, needs a
 * current GL context.
 */
#include "app/gl/Gl.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace app::gl {

namespace {

GLuint Compile(GLenum type, const char* source, const char* name, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* sources[] = {kShaderPrelude, source};
    // The prelude goes first because #version must precede all other code, so a source must not
    // bring its own.
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        std::string text(log.data());
        for (char& c : text)
            if (c == '\n') c = ' ';
        if (error)
            *error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                     " shader: " + text;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string(name) + " program: " + log;
        glDeleteProgram(p);
        return false;
    }
    // The old program goes only after a successful link, so a failed rebuild leaves it usable.
    // Uniform locations belong to one program, hence the cleared list.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    uniforms_.clear();
    return true;
}

const Program* ProgramVariants::Get(int key, const std::string& defines, std::string* error) {
    const size_t k = static_cast<size_t>(key < 0 ? 0 : key);
    // A hit ignores `defines`, so a key must always come with the same lines.
    if (k < built_.size() && built_[k]) return built_[k].get();
    if (k >= built_.size()) {
        built_.resize(k + 1);
        failed_.resize(k + 1, 0);
    }
    // A repeated request for a failed key ends here and leaves `error` untouched.
    if (failed_[k]) return nullptr;
    auto program = std::make_unique<Program>();
    const std::string fragment = defines + fragment_;
    if (!program->Build(name_, vertex_, fragment.c_str(), error)) {
        failed_[k] = 1;
        return nullptr;
    }
    built_[k] = std::move(program);
    return built_[k].get();
}

bool HasExtension(const char* name) {
#ifdef __EMSCRIPTEN__
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
#else
    return epoxy_has_gl_extension(name);
#endif
}

std::string TakeError() {
    GLenum e = glGetError();
    std::string out;
    if (e != GL_NO_ERROR)
        out = "GL error 0x" + [e] {
            char buf[16];
            snprintf(buf, sizeof buf, "%04x", e);
            return std::string(buf);
        }();
    // GL may hold several error flags; emptying them keeps old ones out of the next call's answer.
    while (glGetError() != GL_NO_ERROR) {
    }
    return out;
}

}  // namespace app::gl

#pragma once
// Small OpenGL helpers for the renderer (the GL of each backend: GlApi.h).
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    // A uniform's location, asked of the driver once per name.
    GLint Uniform(const char* name) const {
        for (const auto& [n, location] : uniforms_)
            if (n == name) return location;
        const GLint location = glGetUniformLocation(id_, name);
        uniforms_.emplace_back(name, location);
        return location;
    }
    GLuint Id() const { return id_; }

private:
    GLuint id_ = 0;
    mutable std::vector<std::pair<std::string, GLint>> uniforms_;
};

// One shader in variants that differ by the #define lines put before its fragment part (say
// the number of lights), each compiled the first time it is asked for. A variant that fails to
// build is not tried again.
class ProgramVariants {
public:
    void Set(const char* name, const char* vertexSource, const char* fragmentSource) {
        name_ = name;
        vertex_ = vertexSource;
        fragment_ = fragmentSource;
    }
    // The variant `key` (small, >= 0), built from `defines` when first asked for; nullptr
    // when it does not build (the reason in `error`).
    const Program* Get(int key, const std::string& defines, std::string* error);
    // How many variants have been built so far.
    int Built() const {
        int n = 0;
        for (const auto& p : built_) n += p ? 1 : 0;
        return n;
    }

private:
    const char* name_ = "";
    const char* vertex_ = "";
    const char* fragment_ = "";
    std::vector<std::unique_ptr<Program>> built_;  // by key
    std::vector<char> failed_;                     // by key
};

// The first GL error since the last call, as text ("" when none).
std::string TakeError();

}  // namespace app::gl

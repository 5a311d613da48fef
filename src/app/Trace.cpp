/*
 * Writes one JSON object per line to a file held from Open to Close; while none is open, the
 * recording calls do nothing, so callers need no check.
 */
#include "app/Trace.h"

#include <cinttypes>

#include <nlohmann/json.hpp>

#include "platform/scene/Time.h"

namespace app {

Trace::~Trace() { Close(); }

bool Trace::Open(const std::string& path, std::string* error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        *error = "cannot write the trace file " + path;
        return false;
    }
    return true;
}

// Leaves the object open for the caller to add fields and the closing brace; file_ must not be
// null here.
void Trace::Prefix(const char* name) {
    std::fprintf(file_, "{\"t\":%.6f,\"frame\":%" PRId64 ",\"event\":\"%s\"",
                 platform::Time::GameTime(), platform::Time::FrameCount(), name);
}

void Trace::Event(const char* name, bool hasArg, int arg) {
    if (!file_) return;
    Prefix(name);
    if (hasArg) std::fprintf(file_, ",\"arg\":%d", arg);
    std::fputs("}\n", file_);
}

void Trace::SceneLoaded(int buildIndex, const std::string& name) {
    if (!file_) return;
    Prefix("SceneLoaded");
    std::fprintf(file_, ",\"scene\":%d,\"name\":%s}\n", buildIndex,
                 nlohmann::json(name).dump().c_str());
}

void Trace::Line(const std::string& json) {
    if (file_) std::fprintf(file_, "%s\n", json.c_str());
}

// Clearing the pointer lets the destructor follow an explicit Close without closing the file
// twice.
void Trace::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace app

/*
 * Keeps two process-wide tables, the registered content checks and the place in a content file
 * each component came from, and turns what a check finds into report entries. Origins are stored
 * only while recording is on. A problem raised on a component looks its origin up there, so the
 * entry can name the file and JSON path instead of just the object.
 */
#include "platform/scene/ContentCheck.h"

#include <unordered_map>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {

namespace {
// A function-local static is built on first use, so checks registered by static initialisers in
// other source files find the list ready whatever order those run in.
std::vector<ContentChecks::Named>& Checks() {
    static std::vector<ContentChecks::Named> checks;
    return checks;
}
std::unordered_map<const Component*, ContentOrigins::Origin>& Origins() {
    static std::unordered_map<const Component*, ContentOrigins::Origin> origins;
    return origins;
}
}  // namespace

void ContentOrigins::SetRecording(bool on) {
    // Turning recording off also empties the map: its keys are raw component addresses, which mean
    // nothing once those components are destroyed.
    recording_ = on;
    if (!on) Clear();
}
void ContentOrigins::Record(const Component* c, const std::string& file,
                            const std::string& jsonPath) {
    if (recording_) Origins()[c] = {file, jsonPath};
}
const ContentOrigins::Origin* ContentOrigins::Find(const Component* c) {
    auto it = Origins().find(c);
    return it == Origins().end() ? nullptr : &it->second;
}
void ContentOrigins::Clear() {
    Origins().clear();
}

void ContentReport::Problem(const Object* object, std::string message) {
    problems_.push_back({file_, object ? object->Path() : std::string(), std::move(message), {}});
}

void ContentReport::Problem(const Component* component, std::string message) {
    const Object* object = component ? component->GetObject() : nullptr;
    const ContentOrigins::Origin* origin = component ? ContentOrigins::Find(component) : nullptr;
    // With no origin, the object overload reports under the report's own file and leaves the JSON
    // path empty.
    if (!origin) return Problem(object, std::move(message));
    problems_.push_back({origin->file, object ? object->Path() : std::string(), std::move(message),
                         origin->jsonPath});
}

bool ContentChecks::AddSceneCheck(const char* name, SceneCheck check) {
    Checks().push_back({name, std::move(check), nullptr});
    return true;
}

bool ContentChecks::AddProjectCheck(const char* name, ProjectCheck check) {
    Checks().push_back({name, nullptr, std::move(check)});
    return true;
}

const std::vector<ContentChecks::Named>& ContentChecks::All() { return Checks(); }

}  // namespace platform

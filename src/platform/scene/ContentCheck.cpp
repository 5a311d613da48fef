#include "platform/scene/ContentCheck.h"

#include "platform/scene/Object.h"

namespace platform {

namespace {
std::vector<ContentChecks::Named>& Checks() {
    static std::vector<ContentChecks::Named> checks;
    return checks;
}
}  // namespace

void ContentReport::Problem(const Object* object, std::string message) {
    problems_.push_back({file_, object ? object->Path() : std::string(), std::move(message)});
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

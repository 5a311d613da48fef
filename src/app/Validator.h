#pragma once
// railshot --validate: loads every scene of the build list and runs the content checks the
// modules registered (platform/scene/ContentCheck.h).
#include <vector>

#include "platform/scene/ContentCheck.h"

namespace app {

std::vector<platform::ContentProblem> ValidateContent(int* scenesChecked = nullptr);
// Prints every problem as "<file>: <object path>: <what>" and a summary; 1 if any.
int RunValidation();

}  // namespace app

#pragma once
// A debugging aid for scene authors: `Mark(text)` writes "probe <object path>: <text>" to the
// log (info level; --verbose prints it) and counts the calls, so an action list, an animation
// event or a timeline signal can be seen to fire.
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

class LogProbe : public Component {
public:
    std::vector<std::string> marks;  // every text received, in order

    void Mark(const std::string& text);
};

}  // namespace platform

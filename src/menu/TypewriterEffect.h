#pragma once
// Types its label's text out, one character (code point) every `typingSpeed` seconds of game
// time, each time it is enabled: the empty text first, the whole text last.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace platform {
class Text;
}

class TypewriterEffect : public platform::Component {
public:
    platform::Ref<platform::Text> label;  // its own object's label when none is set
    float typingSpeed = 0.1f;
    std::string fullText;
    std::string currentText;

    void OnEnable() override;

private:
    platform::Routine Typing();
    platform::RoutineHandle routine_{};
    bool typing_ = false;
};

class LocalizationChanger : public platform::Component {
public:
    std::vector<platform::Ref<platform::Object>> selectedUI;
    // The game speaks one language; nothing changes.
    void ChangeLanguage(int) {}
};

#pragma once
// Writes the current chapter's and level's names from the level catalog into the menu's labels
// at creation.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Text;
}

class ChapterNameControl : public platform::Component {
public:
    platform::Ref<platform::Text> _chapterName;
    platform::Ref<platform::Text> _levelName;
    // Shown around the chapter's name: "{0}" is the name, "{1}" the chapter's number.
    std::string chapterFormat = "{0}";
    std::string levelFormat = "{0}";

    void Awake() override;

    // "{0}" and "{1}" of `format` replaced (each wherever it stands).
    static std::string Format(const std::string& format, const std::string& name, int number);
};

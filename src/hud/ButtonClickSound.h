#pragma once
// The click of the level's buttons. Every press of a button below `buttons` (the top of its
// own hierarchy when not set) and every OnButtonClick the game raises (buttons made later,
// such as a shop's item views, raise it) plays `click`. A press that does both in one frame
// clicks once.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

class ButtonClickSound : public platform::Component {
public:
    platform::Ref<platform::AudioSource> click;  // the source on this object when not set
    platform::Ref<platform::Object> buttons;

    void OnEnable() override;
    void OnDisable() override;

    // Plays the click (the source's clip, over any click still ringing), at most once a frame.
    void Click();

private:
    std::vector<platform::Ref<platform::Button>> listened_;
    int64_t lastFrame_ = -1;
};

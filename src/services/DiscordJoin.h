#pragma once
// A button that opens the invitation to the game's player chat server in the browser. The
// address is the setting "links.chatInviteUrl"; only an http or https address is ever opened.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Button;
}

class DiscordJoin : public platform::Component {
public:
    static constexpr const char* kUrlSetting = "links.chatInviteUrl";

    platform::Ref<platform::Button> button;

    void OnEnable() override;
    void OnDisable() override;
    // False when the address was refused (not a web address) or could not be opened.
    bool OpenDiscordLink();
    // The button's click (and the operation scene data may call).
    void Clicked() { OpenDiscordLink(); }
};

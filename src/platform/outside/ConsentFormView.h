#pragma once
// The stand-in consent platform's form, drawn in the game's UI (template
// "outside/ConsentForm"): a title, a short text and two choices. Accept allows personalised
// ads; Manage opens a second page with a switch for them and a button that confirms the
// choice. The platform hears the answer through `onAnswer`.
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace platform {

class ConsentFormView : public Component {
public:
    // Scene data.
    Ref<Object> mainPage;
    Ref<Object> managePage;
    Ref<Button> acceptButton;
    Ref<Button> manageButton;
    Ref<Button> confirmButton;
    Ref<Toggle> personalisedToggle;
    Ref<Text> titleText;
    std::string consentTitle;
    std::string optionsTitle;

    // The player's answer: whether personalised ads are allowed.
    std::function<void(bool personalisedAds)> onAnswer;

    void OnEnable() override;
    void OnDisable() override;

    // First page, titled for the first question or for a later change of mind.
    void ShowMainPage(bool privacyOptions);
    // The buttons' actions.
    void Accept();
    void Manage();
    void Confirm();
    // Which page is up.
    bool MainPageShown() const;

private:
    void Answer(bool personalisedAds);
    bool answered_ = false;
};

}  // namespace platform

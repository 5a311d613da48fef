#include "tutorial/PopUpCloseControl.h"

#include "platform/scene/Registry.h"
#include "platform/ui/Button.h"
#include "tutorial/MainMenuTutorial.h"

namespace {
constexpr uint64_t kFollowKey = 0x506f7055;  // "PopU"
}  // namespace

RAILSHOT_COMPONENT(PopUpCloseControl) {
    t.Field("_closeButton", &PopUpCloseControl::_closeButton)
        .Field("_menuButton", &PopUpCloseControl::_menuButton);
}

void PopUpCloseControl::Update() {
    if (_isSetTutorial) return;
    MainMenuTutorial* hands = MainMenuTutorial::Instance();
    if (!hands) return;
    // Whatever the hand showed before (a lesson's way) gets it back if the announced button
    // cannot be pressed yet.
    _resumeTarget = hands->ClickHandShown() ? hands->ClickTarget() : nullptr;
    hands->SetClickHand(_closeButton.Get(), true);
    _isSetTutorial = true;
}

void PopUpCloseControl::OnDisable() {
    // A scene that is going away takes the hands with it: nothing to point at then.
    MainMenuTutorial* hands = MainMenuTutorial::Instance();
    if (!hands || !hands->GetObject()->ActiveInHierarchy()) return;
    platform::Object* button = _menuButton.Get();
    auto* pressable = button ? button->GetComponent<platform::Button>() : nullptr;
    if (!button || !button->ActiveInHierarchy() || (pressable && !pressable->IsInteractable())) {
        // A lesson holds the menu (the first-gun lesson locks the other buttons): the hand
        // goes back to the lesson's way.
        if (platform::Object* resume = _resumeTarget.Get())
            hands->SetClickHand(resume, true);
        else
            hands->CloseHandClick();
        return;
    }
    hands->SetClickHand(button, true);
    // The hand has shown the way once the player presses the button (unless something else,
    // a lesson, has taken the hand meanwhile).
    if (auto* b = button->GetComponent<platform::Button>()) {
        platform::Ref<platform::Object> pointed = button;
        b->onClick.Unsubscribe(hands, kFollowKey);
        b->onClick.Subscribe(hands, std::function<void()>([pointed] {
                                 MainMenuTutorial* h = MainMenuTutorial::Instance();
                                 if (h && h->ClickTarget() == pointed.Get()) h->CloseHandClick();
                             }),
                             kFollowKey);
    }
}

/*
 * Switches a button's badge on and off. Awake secures the badge object and Start launches Watch,
 * which calls Refresh after each wait. Refresh hides the badge on a locked button and otherwise
 * applies what Check answers.
 */
#include "menu/MenuNotification.h"

#include "menu/MenuButtons.h"

#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

using namespace platform;

RAILSHOT_COMPONENT(MenuNotification) {
    t.Field("_notification", &MenuNotification::_notification);
}

void MenuNotification::Awake() {
    if (_notification) return;
    if (Object* badge =
            GetWorld()->Instantiate(kBadgeTemplate, vec3(0), quat(1, 0, 0, 0), GetObject())) {
        // Made hidden, so the marker does not flash up before SetShown or a check asks for it.
        badge->SetActive(false);
        _notification = badge;
    }
}

void MenuNotification::Start() {
    StartRoutine(Watch());
}

void MenuNotification::SetShown(bool shown) {
    if (Object* badge = _notification.Get()) badge->SetActive(shown);
}

bool MenuNotification::Shown() const {
    const Object* badge = _notification.Get();
    return badge && badge->ActiveSelf();
}

void MenuNotification::Refresh() {
    // A button still locked has nothing for the player yet.
    if (const MenuButtons* button = GetComponent<MenuButtons>(); button && !button->IsUnlocked()) {
        SetShown(false);
        return;
    }
    // An empty answer skips SetShown, which keeps a state set from outside.
    if (const std::optional<bool> shown = Check()) SetShown(*shown);
}

Routine MenuNotification::Watch() {
    while (true) {
        // Waiting comes first, so polling touches the badge no earlier than kCheckSeconds after
        // Start.
        co_await WaitRealtime(kCheckSeconds);
        if (!IsActiveAndEnabled()) co_return;
        Refresh();
    }
}

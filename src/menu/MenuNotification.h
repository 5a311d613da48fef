#pragma once
// A badge on a main-menu button: a small marker shown while the button has something for the
// player (a bonus to claim, a gun or outfit the wallets can pay for). No system notification is
// posted.
//
// Two typed ways to drive it:
// - told: whoever knows the state calls SetShown(bool) through a Ref<MenuNotification>;
// - asked: a component derived from it overrides Check(), which the badge asks once a second
//   (real time, from start, while it is enabled; the routine ends once it is found disabled
//   after a wait). Check() answers nothing (std::nullopt) to leave the badge as it is.
// On a button still locked (its MenuButtons) the badge stays hidden.
// With no `_notification` wired the badge marker "ui/MenuBadge" is made on the button's corner.
#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class MenuNotification : public platform::Component {
public:
    static constexpr const char* kBadgeTemplate = "ui/MenuBadge";
    static constexpr float kCheckSeconds = 1.f;

    platform::Ref<platform::Object> _notification;  // the badge

    void Awake() override;
    void Start() override;

    void SetShown(bool shown);
    bool Shown() const;
    // One check now (the routine's step).
    void Refresh();

protected:
    virtual std::optional<bool> Check() { return std::nullopt; }

private:
    platform::Routine Watch();
};

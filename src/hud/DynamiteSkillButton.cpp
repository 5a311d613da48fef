/*
 * Toggles between holding dynamite and holding the gun, and keeps the button's look in step. The
 * weapon controller's isDynamiteUsing is the only state: UseDynamite asks the controller to change
 * it, and RefreshLook reads it back to show one look and hide the other.
 */
#include "hud/DynamiteSkillButton.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "weapons/WeaponController.h"

namespace {
// With no weapon controller this is false, so the button wears the dynamite look.
bool StickInHand() {
    const WeaponController* weapon = WeaponController::instance.Get();
    return weapon && weapon->isDynamiteUsing;
}
void Show(const platform::Ref<platform::Object>& o, bool shown) {
    if (platform::Object* obj = o.Get(); obj && obj->ActiveSelf() != shown) obj->SetActive(shown);
}
}  // namespace

void DynamiteSkillButton::Start() {
    button = GetComponent<platform::Button>();
    if (platform::Button* b = button.Get())
        b->onClick.Subscribe(this, &DynamiteSkillButton::UseDynamite);
}

void DynamiteSkillButton::OnEnable() {
    EventManager::OnUsingDynamite.Subscribe(this, &DynamiteSkillButton::RefreshLook);
    EventManager::OnDynamiteThrowed.Subscribe(this, &DynamiteSkillButton::RefreshLook);
    // Events raised while the button was disabled were not heard, so the look is brought up to
    // date here.
    RefreshLook();
}

void DynamiteSkillButton::OnDisable() {
    EventManager::OnUsingDynamite.Unsubscribe(this, &DynamiteSkillButton::RefreshLook);
    EventManager::OnDynamiteThrowed.Unsubscribe(this, &DynamiteSkillButton::RefreshLook);
}

void DynamiteSkillButton::UseDynamite() {
    EventManager::OnButtonClick.Raise();
    WeaponController* weapon = WeaponController::instance.Get();
    if (!weapon) return;
    // The button stays up either way: the next press undoes this one.
    if (weapon->isDynamiteUsing)
        weapon->DynamiteClose();
    else
        weapon->UsingDynamiteSkill();
    // Refreshes directly, so the look is right after either branch without relying on the
    // controller to raise an event.
    RefreshLook();
}

void DynamiteSkillButton::RefreshLook() {
    const bool inHand = StickInHand();
    Show(dynamiteLook, !inHand);
    Show(gunLook, inHand);
}

RAILSHOT_COMPONENT(DynamiteSkillButton) {
    t.Field("dynamiteLook", &DynamiteSkillButton::dynamiteLook)
        .Field("gunLook", &DynamiteSkillButton::gunLook);
    t.Op("UseDynamite", &DynamiteSkillButton::UseDynamite);
}

#include "hud/DynamiteSkillButton.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "weapons/WeaponController.h"

void DynamiteSkillButton::Start() {
    button = GetComponent<platform::Button>();
    if (platform::Button* b = button.Get())
        b->onClick.Subscribe(this, &DynamiteSkillButton::UseDynamite);
}

void DynamiteSkillButton::UseDynamite() {
    EventManager::OnButtonClick.Raise();
    if (WeaponController* weapon = WeaponController::instance.Get()) weapon->UsingDynamiteSkill();
    GetObject()->SetActive(false);
}

RAILSHOT_COMPONENT(DynamiteSkillButton) {
    t.Op("UseDynamite", &DynamiteSkillButton::UseDynamite);
}

/*
 * Redraws the ammunition label and the reload button on bus events instead of every frame. A press
 * goes through Reload to the weapon controller. Reload does not touch the label itself, so the new
 * count shows with the next OnBulletUpdate or OnGameStart.
 */
#include "weapons/BulletSystem.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "weapons/WeaponController.h"

using namespace platform;

RAILSHOT_COMPONENT(BulletSystem) {
    t.Field("bulletText", &BulletSystem::bulletText);
    t.Field("reloadButton", &BulletSystem::reloadButton);
    t.Op("Reload", &BulletSystem::Reload);
    t.Op("UpdateBulletText", &BulletSystem::UpdateBulletText);
}

void BulletSystem::Start() {
    // The flag keeps the handler from being added twice, which would run Reload twice for one
    // press.
    if (Button* button = reloadButton.Get(); button && !buttonWired_) {
        button->onClick.Subscribe(this, &BulletSystem::Reload);
        buttonWired_ = true;
    }
}

void BulletSystem::OnEnable() {
    EventManager::OnBulletUpdate.Subscribe(this, &BulletSystem::UpdateBulletText);
    EventManager::OnGameStart.Subscribe(this, &BulletSystem::UpdateBulletText);
}

void BulletSystem::OnDisable() {
    EventManager::OnBulletUpdate.Unsubscribe(this, &BulletSystem::UpdateBulletText);
    EventManager::OnGameStart.Unsubscribe(this, &BulletSystem::UpdateBulletText);
}

void BulletSystem::Reload() {
    if (WeaponController* gun = WeaponController::instance.Get()) gun->Reload();
    // Raised even when there is no gun to reload.
    EventManager::OnButtonClick.Raise();
}

void BulletSystem::UpdateBulletText() {
    WeaponController* gun = WeaponController::instance.Get();
    if (!gun) return;
    if (Text* label = bulletText.Get())
        label->SetText(std::to_string(gun->currentBullet) + "/" + std::to_string(gun->bulletCount));
    // At 3/6 the button can be pressed, at 6/6 it cannot.
    if (Button* button = reloadButton.Get())
        button->SetInteractable(gun->currentBullet != gun->bulletCount);
}

/*
 * Plays one clip per shot or button event while the component is enabled, with OnDisable removing
 * exactly what OnEnable subscribed.
 */
#include "settings/HapticManager.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(HapticManager) {
    t.Field("shootHaptic", &HapticManager::shootHaptic)
        .Field("buttonHaptic", &HapticManager::buttonHaptic);
}

void HapticManager::OnEnable() {
    EventManager::OnShoot.Subscribe(this, &HapticManager::Shoot);
    EventManager::OnButtonClick.Subscribe(this, &HapticManager::ButtonClick);
}

void HapticManager::OnDisable() {
    EventManager::OnShoot.Unsubscribe(this, &HapticManager::Shoot);
    EventManager::OnButtonClick.Unsubscribe(this, &HapticManager::ButtonClick);
}

void HapticManager::Shoot() {
    // The receiver is looked up at each event, so a device without one simply plays nothing.
    if (platform::HapticReceiver* r = platform::Haptics::Receiver()) r->Play(shootHaptic);
}

void HapticManager::ButtonClick() {
    if (platform::HapticReceiver* r = platform::Haptics::Receiver()) r->Play(buttonHaptic);
}

/*
 * Flashes one full-screen image when a melee hit is announced. The component listens only while
 * enabled, and each event drops the running flash and starts a new one.
 */
#include "enemies/MeeleAttackEffect.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"

using namespace platform;

RAILSHOT_COMPONENT(MeeleAttackEffect) {
    t.Field("damageEffect", &MeeleAttackEffect::damageEffect);
    t.Op("DamageEffect", &MeeleAttackEffect::DamageEffect);
}

void MeeleAttackEffect::OnEnable() {
    EventManager::OnPlayerGetMeeleDamage.Subscribe(this, &MeeleAttackEffect::DamageEffect);
}

void MeeleAttackEffect::OnDisable() {
    EventManager::OnPlayerGetMeeleDamage.Unsubscribe(this, &MeeleAttackEffect::DamageEffect);
}

void MeeleAttackEffect::DamageEffect() {
    Image* image = damageEffect.Get();
    if (!image) return;
    // A new hit restarts the flash from wherever the last one was.
    Tweens::Kill(image);
    auto get = [image] { return image->color; };
    auto set = [image](Color c) { image->SetColor(c); };
    // The fade is created only once the rise completes, and both read the image's current alpha: a
    // hit at alpha 0.4 rises from 0.4 to 1, then falls to 0.
    Tweens::ToAlpha(image, get, set, 1.f, kFlashIn).OnComplete([image, get, set] {
        Tweens::ToAlpha(image, get, set, 0.f, kFadeOut);
    });
}

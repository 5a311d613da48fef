/*
 * Answers the player's damage event with a short rise and fall of a full-screen image's alpha. The
 * subscription lasts only while the component is enabled.
 */
#include "hud/DamageEffectCanvas.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"

void DamageEffectCanvas::OnEnable() {
    EventManager::OnPlayerGetDamage.Subscribe(this, &DamageEffectCanvas::DamageEffect);
}

void DamageEffectCanvas::OnDisable() {
    EventManager::OnPlayerGetDamage.Unsubscribe(this, &DamageEffectCanvas::DamageEffect);
}

void DamageEffectCanvas::DamageEffect() {
    platform::Image* image = damageEffect.Get();
    if (!image) return;
    platform::Tweens::Kill(image);
    platform::Ref<platform::Image> ref(image);
    auto get = [ref] { return ref->color; };
    auto set = [ref](platform::Color c) { ref->SetColor(c); };
    // The sequence is filed under the image so that the Kill above finds it on the next hit. A hit
    // while alpha stands at 0.2 climbs from 0.2 to about 0.44 before fading to 0.
    platform::Tweens::NewSequence()
        .Append(platform::Tweens::ToAlpha(image, get, set, kFlashAlpha, kRiseSeconds))
        .Append(platform::Tweens::ToAlpha(image, get, set, 0.f, kFadeSeconds))
        .SetTarget(image);
}

RAILSHOT_COMPONENT(DamageEffectCanvas) {
    t.Field("damageEffect", &DamageEffectCanvas::damageEffect);
    t.Op("DamageEffect", &DamageEffectCanvas::DamageEffect);
}

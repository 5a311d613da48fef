/*
 * Runs an endless colour tween on the reload button's image between two bus events. BulletIsLow
 * starts it and OnReload ends it, with colorTween as the handle both handlers share.
 */
#include "hud/ReloadButtonWarning.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"

void ReloadButtonWarning::OnEnable() {
    EventManager::BulletIsLow.Subscribe(this, &ReloadButtonWarning::ColorEffectStart);
    EventManager::OnReload.Subscribe(this, &ReloadButtonWarning::ColorEffectStop);
}

void ReloadButtonWarning::OnDisable() {
    EventManager::BulletIsLow.Unsubscribe(this, &ReloadButtonWarning::ColorEffectStart);
    EventManager::OnReload.Unsubscribe(this, &ReloadButtonWarning::ColorEffectStop);
}

void ReloadButtonWarning::ColorEffectStart() {
    // BulletIsLow can come again during a flash; without the kill, two endless tweens would write
    // to the same image.
    if (colorTween.IsPlaying()) colorTween.Kill();
    platform::Image* image = colorChangeImage.Get();
    if (!image) return;
    // The tween reads its start colour from the image, so a restart halfway through a flash would
    // otherwise swing from a mixed tint.
    image->SetColor(normalColor);
    platform::Ref<platform::Image> ref(image);
    // Yoyo plays every second loop backwards, so a full flash there and back takes 1 s.
    colorTween = platform::Tweens::To<platform::Color>(
                     image, [ref] { return ref->color; },
                     [ref](platform::Color c) { ref->SetColor(c); }, warningColor, kFlashSeconds)
                     .SetEase(platform::Ease::Linear)
                     .SetLoops(-1, platform::LoopType::Yoyo);
}

void ReloadButtonWarning::ColorEffectStop() {
    // Killed before the colour is reset, or the tween's next step would paint over it.
    colorTween.Kill();
    if (platform::Image* image = colorChangeImage.Get()) image->SetColor(normalColor);
}

RAILSHOT_COMPONENT(ReloadButtonWarning) {
    t.Field("normalColor", &ReloadButtonWarning::normalColor)
        .Field("warningColor", &ReloadButtonWarning::warningColor)
        .Field("colorChangeImage", &ReloadButtonWarning::colorChangeImage);
    t.Op("ColorEffectStart", &ReloadButtonWarning::ColorEffectStart)
        .Op("ColorEffectStop", &ReloadButtonWarning::ColorEffectStop);
}

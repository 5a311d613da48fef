/*
 * Ties one zone of the bar to the shared OnSetRewarded notification. Each zone raises it when its
 * trigger is entered and also listens to it, so one raise highlights the entered zone and resets
 * the others.
 */
#include "levelend/RewardedArea.h"

#include "levelend/WinRewardedControl.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"

RAILSHOT_COMPONENT(RewardedArea) {
    t.Field("_count", &RewardedArea::_count);
}

void RewardedArea::Awake() {
    if (transform().ChildCount() > 0)
        _text = transform().GetChild(0)->GetObject()->GetComponent<platform::Text>();
    // The scene's colour is stored before the zone starts listening, so a highlight colour is not
    // taken for the default.
    if (platform::Text* t = _text.Get()) _defaultColor = t->color;
    WinRewardedControl::OnSetRewarded.Subscribe(this, &RewardedArea::SetText);
}

void RewardedArea::OnDestroy() {
    WinRewardedControl::OnSetRewarded.Unsubscribe(this, &RewardedArea::SetText);
}

void RewardedArea::OnTriggerEnter2D(platform::Collider2D*) {
    platform::Log::Debug("trigger");
    WinRewardedControl::OnSetRewarded.Raise(_count, this);
}

void RewardedArea::SetText(int, RewardedArea* zone) {
    platform::Text* label = _text.Get();
    if (!label) return;
    platform::Transform& t = label->transform();
    // A highlight still running would keep writing colour and scale over the reset below.
    platform::Tweens::Kill(label->GetObject());
    if (zone == this) {
        platform::Tweens::To<platform::Color>(
            label, [label] { return label->color; },
            [label](platform::Color c) { label->color = c; }, platform::Color::White(),
            kHighlightTime);
        platform::Tweens::Scale(t, kHighlightScale, kHighlightTime);
    } else {
        label->color = _defaultColor;
        t.SetLocalScale(platform::vec3(1.f));
    }
}

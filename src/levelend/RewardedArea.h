#pragma once
// One zone of the win panel's multiplier bar. When the needle (a 2D body) enters the zone's
// trigger, the zone tells every zone and the bar its multiplier; the zone entered last is
// highlighted and sets the bar's amount.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

class RewardedArea : public platform::Component {
public:
    // Scene data.
    int _count = 2;  // the zone's multiplier

    platform::Ref<platform::Text> _text;  // the label of the zone's first child
    platform::Color _defaultColor = platform::Color::White();

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;

    // WinRewardedControl::OnSetRewarded's listener: highlights this zone's label when it is
    // the one that raised it, puts it back otherwise.
    void SetText(int multiplier, RewardedArea* zone);

    static constexpr float kHighlightTime = 0.1f;
    static constexpr float kHighlightScale = 1.3f;
};

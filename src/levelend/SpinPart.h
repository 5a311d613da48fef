#pragma once
// One segment of the multiplier spin. When the arrow (a 2D body) enters the segment's trigger
// it tells the spin and every segment; the segment entered last is highlighted.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

class SpinPart : public platform::Component {
public:
    // Scene data.
    int multiplier = 2;
    platform::Color _color = platform::Color::White();  // the highlight colour
    platform::Ref<platform::Text> _text;                // the segment's label

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;

    // The segment notification's listener: the entered segment in its colour and larger,
    // every other one white at its own size.
    void SetPart(SpinPart* part);

    static constexpr float kHighlightScale = 1.3f;

private:
    bool started_ = false;
};

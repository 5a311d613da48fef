#pragma once
// A lesson's pointing hand in the level: it stays on the HUD button it points at (wherever the
// screen's shape puts it) and, when that button is pressed, moves on to `next` if there is one
// (reload, then out of cover). Hidden with its hint.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Button;
}

class PointingHand : public platform::Component {
public:
    platform::Ref<platform::Object> target;
    platform::Ref<platform::Object> next;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // What it points at now (absent when hidden).
    platform::Object* CurrentTarget() const;

private:
    void Listen(bool on);
    void TargetPressed();
    platform::Ref<platform::Object> current_;
    platform::Ref<platform::Button> listened_;
};

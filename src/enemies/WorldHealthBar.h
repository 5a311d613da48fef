#pragma once
// An enemy's health bar drawn in the world above its head: a filled image holds the amount
// (the controller sets it), and the bar's fill mesh is stretched to match, left-anchored,
// with the bar turned to face the main camera.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

class WorldHealthBar : public platform::Component {
public:
    platform::Ref<platform::Image> fill;       // the amount (0..1)
    platform::Ref<platform::Object> fillMesh;  // stretched along its local x
    float width = 1.f;                         // local width of the full bar
    bool faceCamera = true;

    void LateUpdate() override;
};

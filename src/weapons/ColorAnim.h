#pragma once
// A three-second colour flash: six times to the flash colour and back.
#include <vector>

#include "enemies/HitFlash.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

class ColorAnim : public platform::Component {
public:
    std::vector<platform::Ref<platform::Renderer>> hitEffectRenderers;
    platform::Color hitColor{1.f, 100.f / 255.f, 100.f / 255.f, 1.f};

    void Awake() override;
    void ColorEffect();

    static constexpr int kRepeats = 6;
    static constexpr float kIn = 0.2f;
    static constexpr float kOut = 0.3f;

private:
    HitFlash flash_;
};

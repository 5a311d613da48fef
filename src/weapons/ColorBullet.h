#pragma once
// A paint ball of the colour gun: it takes the colour after the one the shot just used up.
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class ColorBullet : public platform::Component {
public:
    std::vector<platform::Material> materials;  // 12, one per colour
    platform::Ref<platform::Renderer> meshRenderer;
    platform::Ref<platform::Renderer> meshRenderer2;
    int num = 0;

    void Start() override;

    static constexpr int kColours = 12;
};

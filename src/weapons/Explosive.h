#pragma once
// Makes a thrown bottle shootable: a ray that hits its collider sets it off. While it flies
// its meshes flash so the player notices it.
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "weapons/Molotof.h"

class Explosive : public platform::Component {
public:
    platform::Ref<Molotof> molotof;
    std::vector<platform::Ref<platform::Renderer>> rendererMat;
    platform::Color hitColor{1.f, 100.f / 255.f, 150.f / 255.f, 1.f};

    static constexpr float kFlashHalf = 0.5f;  // seconds to the flash colour, and back to white

    void Start() override;
    // Called by the shot that hits it.
    void Explode();
};

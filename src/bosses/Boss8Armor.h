#pragma once
// One armour plate of the eighth boss. Each hit flashes it; the sixth breaks it: the broken
// piece shows, the plate goes and the boss's hit colliders beneath become reachable.
#include <vector>

#include "enemies/HitFlash.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

class Boss8;

class Boss8Armor : public platform::Component {
public:
    int ShootCount = 0;
    platform::Ref<platform::Renderer> skinnedMeshRenderer;  // the plate's mesh
    platform::Ref<Boss8> boss8;
    platform::Ref<platform::Object> crackedObj;    // the broken piece
    platform::Ref<platform::Object> colliderOpen;  // the hit colliders the plate covered
    platform::Color hitColor{1.f, 100.f / 255.f, 100.f / 255.f, 1.f};

    void Awake() override;
    // The plate's shoot reaction (its ShootableObject) calls this on every hit.
    void BreakObj();

    static constexpr int kHitsToBreak = 6;

private:
    HitFlash flash_;
    std::vector<platform::Ref<platform::Renderer>> renderers_;
};

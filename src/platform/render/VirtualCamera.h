#pragma once
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace platform {

// A placement and lens that a CameraBrain can hand to its camera. Of the live (enabled and
// active) virtual cameras the one with the highest priority wins; on a tie the one enabled
// last. The sniper scope, for one, switches its virtual camera between 60 and 19 degrees.
class VirtualCamera : public Component {
public:
    int priority = 10;
    float fieldOfView = 60.f;  // vertical, degrees
    // Optional: with `follow`, the camera sits at follow's position plus followOffset turned
    // by follow's rotation; with `lookAt`, it turns to face lookAt's position. Without them
    // the virtual camera's own transform is the placement.
    Ref<Object> follow;
    Ref<Object> lookAt;
    vec3 followOffset{0.f};

    bool IsLive() const { return IsActiveAndEnabled(); }
    // Moves this object to where follow/lookAt say (nothing without them). Called by the
    // brain once a frame before its camera takes the placement.
    void UpdatePlacement();
    // Order of enabling (later enabled wins a priority tie).
    uint64_t ActivationSerial() const { return activation_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t activation_ = 0;
};

}  // namespace platform

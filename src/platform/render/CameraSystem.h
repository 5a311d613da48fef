#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/World.h"

namespace platform {

class CameraBrain;
class CameraImpulseListener;
class VirtualCamera;

// One camera shake in flight: a kick along `velocity` (its length is the strength) that
// rings at `frequency` hertz and fades to nothing over `duration` seconds of game time.
struct CameraImpulse {
    vec3 position{0.f};
    vec3 velocity{0.f, -1.f, 0.f};
    double startTime = 0.0;
    float duration = 0.3f;
    float frequency = 9.f;
    // Full strength within impactRadius of the listener, fading to none over
    // dissipationDistance beyond it.
    float impactRadius = 100.f;
    float dissipationDistance = 100.f;
};

// The summed shake of every live impulse at a listener's position: `primary` moves along the
// impulses' velocities, `secondary` across them. Both are zero once every impulse has ended.
struct ImpulseSignal {
    vec3 primary{0.f};
    vec3 secondary{0.f};
    bool active = false;
};

// The cameras' world system: picks the live virtual camera for the brains and carries the
// camera impulses to their listeners, after every late update (brains first, then shakes).
class CameraSystem : public WorldSystem {
public:
    int Order() const override { return 100; }
    void LateUpdate(float dt) override;

    // The highest-priority live virtual camera (ties: the last enabled), or nullptr.
    VirtualCamera* LiveVirtualCamera() const;

    void AddImpulse(const CameraImpulse& impulse);
    // Impulses that have not ended by game time `now`.
    size_t ActiveImpulseCount(double now) const;
    ImpulseSignal Evaluate(const vec3& listenerPosition, double now) const;

    void Register(VirtualCamera* v);
    void Unregister(VirtualCamera* v);
    void Register(CameraBrain* b);
    void Unregister(CameraBrain* b);
    void Register(CameraImpulseListener* l);
    void Unregister(CameraImpulseListener* l);
    uint64_t NextActivationSerial() { return ++serial_; }

private:
    std::vector<VirtualCamera*> virtualCameras_;
    std::vector<CameraBrain*> brains_;
    std::vector<CameraImpulseListener*> listeners_;
    std::vector<CameraImpulse> impulses_;
    uint64_t serial_ = 0;
};

}  // namespace platform

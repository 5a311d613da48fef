#pragma once
// Shakes the camera on every shot with the current gun's strength.
#include "platform/render/CameraImpulseSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class CameraManager : public platform::Component {
public:
    static inline platform::Ref<CameraManager> instance;

    // The scene's camera impulse source; found at start when not wired.
    platform::Ref<platform::CameraImpulseSource> impulseSource;
    // Strength of the impulse per shot (the gun's cameraShakePower; 2 for the sniper).
    float cameraImpulseValue = 0.f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // On OnShoot: an impulse of strength cameraImpulseValue, or a warning when the scene has
    // no impulse source (the shot goes on without shake).
    void ShootCameraImpulse();
};

#pragma once
// An arc drawn from the closed-form ballistic formula instead of stepped physics, steered by
// the camera and a held button; ThrowDynamite() launches a body with the arc's velocity. Only
// scenes that place it use it. TrajectoryPelka draws the same arc (BallisticArc below).
#include <cstdint>

#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"

// The arc of both analytic components, from position p with velocity v under gravity g
// (downwards), ending at height yLimit or at the first surface of the canHit layers.
struct BallisticArc {
    platform::vec3 p{0};
    platform::vec3 v{0};
    float g = 9.81f;
    float yLimit = 0.f;
    int linecastResolution = 1;  // segments tested for a hit
    uint32_t canHit = platform::Layers::kDefaultRaycastMask;

    static BallisticArc At(const platform::vec3& p, const platform::vec3& v, float g, float yLimit,
                           int linecastResolution, int canHit);
    // (p.x + v.x t, p.y + v.y t − g t² / 2, p.z + v.z t).
    platform::vec3 PointAt(float t) const;
    // When the arc comes down to yLimit (0 when it never does).
    float FallTime() const;
    // The first surface the arc meets on its way down to yLimit (one segment past it is tested
    // too), or the point at the fall time.
    platform::vec3 HitPosition(float* hitTime = nullptr) const;
    // Draws `resolution` + 1 points from the start to the hit position; returns that position.
    platform::vec3 Draw(platform::LineRenderer* line, int resolution) const;
};

class TrajectoryController : public platform::Component {
public:
    // The arc.
    platform::Ref<platform::LineRenderer> line;
    int resolution = 30;
    platform::vec3 velocity{0, 4, 8};
    float yLimit = -10.f;
    float g = 9.81f;  // set at start to the absolute vertical gravity
    int linecastResolution = 20;
    int canHit = static_cast<int>(platform::Layers::kDefaultRaycastMask);
    // Steering and throwing.
    float maxZVelocity = 20.f;
    float increaseRate = 1.f;
    bool isMousePressed = false;
    platform::Ref<platform::Object> playerCamera;  // the main camera when unset
    platform::TemplateRef projectileTemplate;
    platform::Ref<platform::Object> spawnPoint;  // this object when unset
    float spawnDelay = 0.5f;
    bool canSpawn = true;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Launches projectileTemplate with the arc's velocity; ignored while the last launch's
    // spawnDelay runs.
    void ThrowDynamite();
    BallisticArc Arc() const;

private:
    void Steer(float dt);
    platform::Routine SpawnRoutine();
};

#pragma once
// Draws the closed-form arc (see BallisticArc) every frame and then points its velocity, as a
// unit vector, at where the arc hit. Only scenes that place it use it.
#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"
#include "weapons/TrajectoryController.h"

class TrajectoryPelka : public platform::Component {
public:
    platform::Ref<platform::LineRenderer> line;
    int resolution = 30;
    platform::vec3 velocity{0, 4, 8};
    float yLimit = -10.f;
    float g = 9.81f;  // set at start to the absolute vertical gravity
    int linecastResolution = 20;
    int canHit = static_cast<int>(platform::Layers::kDefaultRaycastMask);

    void Start() override;
    void Update() override;
    void SetVelocity(const platform::vec3& v) { velocity = v; }
    BallisticArc Arc() const;
};

#pragma once
// Advances the character along the route every frame while it walks, and turns it along the
// route unless a glance (ChangeRotation) holds its facing. Enabled by the walk's start and
// disabled by stops; disabled in the scene until the first start.
#include "platform/path/SplinePath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class PlayerController;

class RouteFollower : public platform::Component {
public:
    // The route: found in the scene at start unless set; replaced by SetRoute.
    platform::Ref<platform::SplinePath> route;
    platform::Ref<PlayerController> controller;  // found on the same object at start
    platform::EndOfPathInstruction endOfPathInstruction = platform::EndOfPathInstruction::Stop;
    float speed = 5.f;  // world units per second
    float distanceTravelled = 0.f;
    bool stopPathRot = false;  // turning along the route is suspended

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Holds the character's facing for `time` seconds while it keeps moving.
    void ChangeRotation(float time);
    void SetSpeed(float s) { speed = s; }
    // A new route, walked from its start.
    void SetRoute(platform::SplinePath* path);

    // The route's fraction for the distance travelled (0 on a route without length).
    float Fraction();

private:
    platform::Routine HoldRotation(float time);
    void Follow(platform::SplinePath* path);
    void RouteChanged();
    platform::Ref<platform::SplinePath> followed_;  // the route whose changes we hear
};

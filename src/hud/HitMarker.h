#pragma once
// What a landed shot looks like on the HUD: ticks around the crosshair for a moment after any
// hit on a living enemy, and a short "HEADSHOT!" call-out above it for a hit on the head. A
// new hit starts its sign over.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

enum class HitPointType;

class HitMarker : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> marker;           // the ticks
    platform::Ref<platform::Object> headShotCallout;  // the call-out
    float markerSeconds = 0.15f;
    float calloutSeconds = 0.7f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void HitLanded(HitPointType part);

private:
    platform::Routine ShowFor(platform::Ref<platform::Object> sign, float seconds, int* serial);
    int markerSerial_ = 0;  // the latest showing of each sign: an older one does not hide it
    int calloutSerial_ = 0;
};

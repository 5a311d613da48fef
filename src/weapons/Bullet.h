#pragma once
// A visible projectile of a projectile gun. It carries the shot's damage and deals it itself
// when it touches a hit point, leaving blood like a ray hit; it sticks in walls or vanishes,
// and is gone 4 s after the shot at the latest.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class Bullet : public platform::Component {
public:
    float damageBody = 0.f;
    float damageHead = 0.f;
    bool canStick = false;
    bool passEnemy = false;
    std::vector<platform::TemplateRef> bloodFX;  // entries 0 and 1 set by the shooter
    platform::TemplateRef bloodAttachTemplate;   // set by the shooter
    int effectIdx = 0;
    platform::vec3 bloodDirection{0.f};
    platform::ActionList wallHitEvent;

    // The controller's current damage, and the 4 s removal.
    void Awake() override;
    void OnTriggerEnter(platform::Collider* other) override;

    // Removal at `seconds` from now, unless an earlier one is already due.
    void RemoveAfter(float seconds);

    static constexpr float kLifetime = 4.f;
    static constexpr float kPassLifetime = 5.f;
    static constexpr float kStickLifetime = 8.f;
    static constexpr float kLooseLifetime = 2.f;
    static constexpr float kBloodHold = 0.2f;
    static constexpr float kDecalLifetime = 4.f;

private:
    platform::Routine BloodEffect(platform::Collider* other, platform::vec3 point);
    platform::Routine RemoveLater(float seconds);
    double removeAt_ = 1e30;
};

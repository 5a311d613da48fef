#pragma once
// What the eight boss behaviours (Boss1 to Boss8) share: the boss's controller, the throw of a
// projectile along the thrower's arc, the walk to a cover point and the animation triggers.
// A behaviour waits for BossFightStart and answers with StartFight(); its routines set
// animation triggers, and the clips' events call back ThrowObject(index) or Attack() at the
// frame the blow lands.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class BossController;

class BossBehaviour : public platform::Component {
public:
    // Scene data.
    platform::Ref<BossController> bossController;  // found on the object when left out
    platform::TemplateRef throwObject;             // the thrown projectile (carries a Molotof)
    std::vector<platform::Ref<platform::Object>> shootPoses;  // throw origins, by index
    float arcHeight = 5.f;
    float throwSpeed = 1.f;
    float behindDistance = 1.f;
    std::vector<platform::Ref<platform::Object>> coverPoints;  // for the bosses that move

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bus handler (BossFightStart).
    virtual void StartFight() {}
    // Animation event: a projectile from shootPoses[index] to just behind the player. Nothing
    // from a dead boss.
    virtual void ThrowObject(int index);
    // The throw itself: what flew (nullptr when nothing did).
    platform::Object* Throw(int index);

    // The boss is dead (or has no controller).
    bool Dead() const;

protected:
    void Trigger(const char* name) const;
    void SetBool(const char* name, bool value) const;
    // Health to the player through its health (ignored in cover, dead or after the level).
    // A dead boss lands nothing: a blow still in the air when it dies, or a cycle that runs on
    // into an ending cut-scene, must not hurt the player.
    void DamagePlayer(int damage) const;
    // A one-shot object (sound, muzzle flash) at `pose` (position, orientation, scale) or at
    // the boss, removed after 2 s.
    void SpawnEffect(const platform::TemplateRef& effect, platform::Object* pose) const;
    // Faces the point at once, walks to it in a straight line at `speed` ("Walk" on), snaps
    // to its position and orientation on arrival and sets "Walk" off. A dead boss stays put.
    platform::Routine WalkTo(platform::Object* point, float speed);
    // Draws a cover point other than `current` (any of them when there is none).
    platform::Object* RandomCoverPoint(platform::Object* current) const;
    // Turns the boss upright to face the player's character at once.
    void FacePlayer();
    // Uses the animator on the boss's own object as the controller's bossAnimator.
    void UseOwnAnimator();

    static constexpr float kEffectLifetime = 2.f;
};

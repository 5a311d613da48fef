#pragma once
// The level is on: drag the view onto the nearest living enemy (or a bottle in the air) and
// lift to shoot; hide when hurt where the area offers cover, reload when quiet, throw
// dynamite into crowds and take the refill's ad offer when out of sticks.
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/bot/BotSkill.h"
#include "platform/scene/Ref.h"

class BulletSystem;
class CoverButtons;
class Dynamite;
class DynamiteIncreaseUI;
class DynamiteSkillButton;
class EnemyController;
class EnemyHitPoint;
class Explosive;
class FPSCameraController;
class TrajectoryPredictor;

namespace app {

class FightSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Fight; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnSceneLoaded(Bot& bot, int buildIndex) override;

private:
    // Every T of the scene, active or not, in the order a search finds them: the first active
    // one is what FindObjectOfType<T>() would give.
    template <class T>
    struct Found {
        std::vector<platform::Ref<T>> all;
        void Refresh(platform::World& world);
        T* Active() const;
        T* Any() const;
    };
    struct KnownEnemy {
        platform::Ref<EnemyController> enemy;
        std::vector<platform::Ref<EnemyHitPoint>> hitPoints;  // active or not, in scene order
    };
    // What the skill looks up in the scene is found once per stop area, not every frame: anew
    // when a scene loads, when the character arrives at a stop or walks on, and every few
    // seconds of a fight for anything made meanwhile. Bottles are thrown as objects of their
    // own at the scene's root, which is looked over every frame.
    struct Lookups {
        bool stale = true;
        double refreshedAt = 0;
        bool moving = false, inCombat = false;  // the character's state at the last look
        std::vector<KnownEnemy> enemies;
        std::unordered_map<const EnemyController*, size_t> index;
        Found<Explosive> explosives;
        Found<CoverButtons> cover;
        Found<BulletSystem> hud;
        Found<DynamiteSkillButton> tnt;
        Found<Dynamite> stick;
        Found<TrajectoryPredictor> predictor;
        Found<FPSCameraController> rig;
        Found<DynamiteIncreaseUI> adOffer;
        // This frame's enemies in sight (asked for by more than one step of the frame).
        int64_t sightFrame = -1;
        std::vector<EnemyController*> inSight;
    };
    void RefreshLookups(platform::World& world);

    EnemyController* PickTarget(platform::World& world);
    bool AimPoint(EnemyController* enemy, glm::vec3* point) const;
    bool TakeCover(platform::World& world);
    bool ReloadWhenQuiet(platform::World& world, bool targetInSight);
    bool ThrowDynamite(platform::World& world);
    // Three or more enemies in sight close together, and their middle.
    bool FindCrowd(platform::World& world, glm::vec3* centre);
    // Hurt where the area offers cover, and not just out of it.
    bool WantsCover() const;
    // Out of sticks with the refill's ad offer on screen: take it.
    bool TakeDynamiteAdOffer(platform::World& world);
    // Living enemies in sight, nearest first.
    const std::vector<EnemyController*>& EnemiesInSight(platform::World& world);
    // A bottle thrown at the player and still in the air, in sight: the nearest one.
    platform::Object* BottleInSight(platform::World& world) const;
    // The aiming rig's turn per pixel of drag.
    float DegreesPerPixel(platform::World& world) const;
    // The aimed point's velocity since the last frame (zero for a new target).
    glm::vec3 TrackVelocity(platform::Object* target, const glm::vec3& point);

    Bot* bot_ = nullptr;  // the hand, set at each step
    platform::Ref<EnemyController> target_;
    platform::Ref<platform::Object> bottle_;   // the bottle being shot down
    double heldSince_ = 0;                     // real time the finger went down
    double aimedSince_ = -1;                   // real time the view came on target (-1: off)
    platform::Ref<platform::Object> tracked_;  // the target whose motion is followed
    glm::vec3 trackedPoint_{0};
    double trackedAt_ = 0;
    bool throwing_ = false;   // dynamite in hand, steering its arc
    double coverUntil_ = 0;   // real time to leave cover
    double nextCoverAt_ = 0;  // real time it may hide again
    glm::vec3 throwAt_{0};
    double throwStartedAt_ = 0;
    double nextAdOfferAt_ = 0;  // real time it may tap an ad offer again
    Lookups seen_;
    double reactUntil_ = 0;  // real time the bot has taken in a new target
};

}  // namespace app

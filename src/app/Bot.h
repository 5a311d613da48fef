#pragma once
// The bot behind --autoplay: it plays like a person, through the same input as a finger.
// It reads where things are (enemies, the camera, buttons on screen) and what the HUD would
// tell a player (ammunition, health, the end panel), and it presses: it taps to start, drags
// the view onto the nearest living enemy, lifts to shoot, and taps through the end panel.
// It never changes game state itself.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Ref.h"

namespace platform {
class World;
class Object;
class Collider;
}  // namespace platform
class BulletSystem;
class CoverButtons;
class DynamiteSkillButton;
class EnemyController;
class EnemyHitPoint;
class FPSCameraController;
class PlayerHealth;
class TrajectoryPredictor;

namespace app {

class Bot {
public:
    explicit Bot(int levelsToFinish) : levelsToFinish_(levelsToFinish) {}

    // Feeds this frame's input (call before Input::BeginFrame).
    void BeforeFrame(platform::World& world, float dt);
    // Every raise of the game's event bus.
    void OnBusEvent(const char* name);
    // A scene became active.
    void OnSceneLoaded(int buildIndex);
    // The K levels are finished and the last panel led on to the next scene.
    bool Done() const { return finished_ >= levelsToFinish_ && sceneAfterEnd_; }
    // "result: win level=2 t=41.250" per finished level, in order.
    const std::vector<std::string>& Results() const { return results_; }

private:
    enum class Hand { Free, Pressing, Dragging };
    // A thing the bot looks up, kept while it is there; looked for again at most every
    // kRetry seconds while it is not.
    template <class T>
    struct Lookup {
        platform::Ref<T> ref;
        double retryAt = 0;
    };
    struct HitPoint {
        platform::Ref<EnemyHitPoint> point;
        platform::Ref<platform::Collider> collider;
    };
    struct Enemy {
        platform::Ref<EnemyController> controller;
        std::vector<HitPoint> hitPoints;  // in the order a search finds them
    };
    // What the bot looked up in this stop area (and scene); forgotten when a new one begins.
    struct Lookups {
        Lookup<CoverButtons> cover;
        Lookup<PlayerHealth> health;
        Lookup<BulletSystem> hud;
        Lookup<FPSCameraController> rig;
        Lookup<DynamiteSkillButton> dynamiteButton;
        Lookup<TrajectoryPredictor> predictor;
        std::vector<Enemy> enemies;  // every enemy of the scene, active or not, in scene order
        double enemiesRetryAt = -1;
    };
    template <class T>
    T* Find(platform::World& world, Lookup<T>& lookup, bool includeInactive);
    // The enemies (found once a stop area, and again when none of them lives).
    const std::vector<Enemy>& Enemies(platform::World& world);
    const Enemy* EnemyOf(const EnemyController* e) const;
    void StartLevel(platform::World& world);
    void Fight(platform::World& world);
    void TapThroughPanel(platform::World& world);
    EnemyController* PickTarget(platform::World& world);
    bool AimPoint(const Enemy& enemy, glm::vec3* point) const;
    bool FreePoint(platform::World& world, glm::vec2* p) const;
    // Taps a HUD button if it is shown and pressable; false otherwise.
    bool TapButton(platform::World& world, platform::Object* button);
    bool TakeCover(platform::World& world);
    bool ReloadWhenQuiet(platform::World& world, bool targetInSight);
    bool ThrowDynamite(platform::World& world);
    // Living enemies in sight, nearest first.
    std::vector<EnemyController*> EnemiesInSight(platform::World& world);
    void Press(glm::vec2 p);
    void MoveTo(glm::vec2 p);
    void Release();

    int levelsToFinish_;
    int finished_ = 0;
    bool levelEnded_ = false;
    bool sceneAfterEnd_ = false;
    int level_ = -1;
    std::vector<std::string> results_;

    Hand hand_ = Hand::Free;
    glm::vec2 pointer_{0};
    platform::Ref<EnemyController> target_;
    double nextActionAt_ = 0;  // real time of the next tap or press
    int framesHeld_ = 0;
    int framesAimed_ = 0;
    bool throwing_ = false;     // dynamite in hand, steering its arc
    double coverUntil_ = 0;     // real time to leave cover
    double nextCoverAt_ = 0;    // real time it may hide again
    glm::vec3 throwAt_{0};
    double throwStartedAt_ = 0;
    Lookups lookups_;
};

}  // namespace app

#pragma once
// One ordinary enemy's health, hit reaction and death. Hits arrive through the EnemyHitPoint
// colliders below it; an explosion bypasses health with BombDeath. Either death happens once:
// the group is counted down once and a kill is reported at most once.
#include <vector>

#include "enemies/HitFlash.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

class EnemyAnimator;
class EnemyCombat;
class EnemyPatrol;
class EnemyStats;

class EnemyController : public platform::Component {
public:
    // Sibling components of the same enemy (scene data; found on the object when left out).
    platform::Ref<EnemyStats> enemyStats;
    platform::Ref<EnemyAnimator> enemyAnimator;
    platform::Ref<EnemyPatrol> enemyPatrol;
    platform::Ref<EnemyCombat> enemyCombat;

    // Surfaces that flash on a hit.
    std::vector<platform::Ref<platform::Renderer>> hitEffectRenderers;
    // Head meshes hidden by a lethal head shot; head2 is optional.
    platform::Ref<platform::Renderer> head;
    platform::Ref<platform::Renderer> head2;
    platform::Ref<platform::Object> allMesh;     // the whole visible model (hidden by an explosion)
    platform::Ref<platform::Object> charParent;  // scene data only
    platform::Ref<platform::Object> bombVFX;     // shown by an explosion death
    platform::Ref<platform::Object> healthBar;   // shown from the first hit that does not kill
    platform::Ref<platform::Image> healtBarFill;
    platform::Ref<platform::Object> shootNotify;  // the marker shown just before an attack

    float enemyHealth = 0.f;
    float enemyMaxHealth = 0.f;
    bool isDeath = false;
    platform::Color hitColor{1.f, 100.f / 255.f, 100.f / 255.f, 1.f};

    void Awake() override;
    void Start() override;

    // Takes `damage` off the health, flashes, and dies at 0 (a head shot also hides the head).
    void Damage(float damage, bool headShot);
    void Death(bool headShot);
    void BombDeath();
    // The player came into view (the argument is not used: the player's character is).
    void PlayerDetected(platform::Object* player);
    void ShootNotify(bool value);
    void CloseNotify();
    // Plays the appearing of an appear-from-nothing enemy ("ScaleUp" on its own animator).
    void YoktanVarEt();

    static constexpr float kFlashIn = 0.1f;
    static constexpr float kFlashOut = 0.2f;
    static constexpr float kCloseNotifyDelay = 0.3f;

private:
    void HitFlash();
    void SetHealthBarFill();
    void StopPatrolAndCombat();
    void DecreaseGroupCount();
    // The colour each flashing renderer returns to (its own colour when the enemy woke up).
    ::HitFlash flash_;
};

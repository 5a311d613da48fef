#pragma once
// A fight with enemies in a few lines: the player's character at the origin (controller,
// health of 100, a body collider and the aim and throw reference points), enemies from their
// templates, and frames stepped while watching one enemy's attacks.
//   test::CombatArena a;
//   test::TestEnemy e = a.Enemy("Ranged", {0, 0, 10}, [](EnemyStats& s) { s.stayInPlace = true; });
//   e.detecting->DetectPlayer();
//   double at = a.StepUntilAttack(e);  // real seconds until its first attack
#include <functional>
#include <string>

#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "support/BusRecorder.h"
#include "support/EnemyTest.h"
#include "support/TestWorld.h"

namespace test {

class CombatArena {
public:
    CombatArena();
    ~CombatArena();

    TestWorld w;
    BusRecorder bus;
    platform::Object* character = nullptr;
    PlayerController* player = nullptr;
    PlayerHealth* health = nullptr;
    platform::Object* aimPoint = nullptr;    // CharacterTransform
    platform::Object* throwPoint = nullptr;  // ThrowObjectRef

    // An enemy of the template at `position` (under `parent`), its stats changed by
    // `configure` before its start-up, which has run when this returns.
    TestEnemy Enemy(const std::string& templateName, platform::vec3 position,
                    const std::function<void(EnemyStats&)>& configure = {},
                    platform::Object* parent = nullptr);

    // Steps frames until the enemy's combat records an attack, at most `maxSeconds` of real
    // time; returns the real time that passed (negative when none came).
    double StepUntilAttack(const TestEnemy& e, float maxSeconds = 10.f);
};

// Sets the global time scale for a scope and puts 1 back.
struct TimeScaleGuard {
    explicit TimeScaleGuard(float scale);
    ~TimeScaleGuard();
};

}  // namespace test

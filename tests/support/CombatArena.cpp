/*
 * Sets up a fight in a test world and watches it frame by frame. The constructor connects the
 * player's parts and only then steps, so that start-up finds them in place; Enemy keeps the same
 * order of spawn, configure and step. StepUntilAttack then runs frames until the enemy's
 * lastAttackTime changes.
 */
#include "support/CombatArena.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/Time.h"

using namespace platform;

namespace test {

CombatArena::CombatArena() {
    character = w.Create("Player");
    character->SetTag("Player");
    health = character->AddComponent<PlayerHealth>();
    character->AddComponent<CapsuleCollider>();
    player = character->AddComponent<PlayerController>();
    aimPoint = w.Create("CharacterTransform", character);
    aimPoint->transform().SetLocalPosition({0, 1.5f, 0});
    throwPoint = w.Create("ThrowObjectRef", character);
    throwPoint->transform().SetLocalPosition({0, 1.f, 0});
    player->CharacterTransform = aimPoint;
    player->ThrowObjectRef = throwPoint;
    w.Step();
}

CombatArena::~CombatArena() = default;

TestEnemy CombatArena::Enemy(const std::string& templateName, vec3 position,
                             const std::function<void(EnemyStats&)>& configure, Object* parent) {
    TestEnemy e = SpawnEnemy(w.world, templateName, parent, position);
    if (e && configure) configure(*e.stats);
    w.Step();
    return e;
}

double CombatArena::StepUntilAttack(const TestEnemy& e, float maxSeconds) {
    // Real time keeps the limit the same when the game clock is slowed or stopped.
    const double start = Time::RealTime();
    const float before = e.combat->lastAttackTime;
    while (Time::RealTime() - start < maxSeconds) {
        w.Step();
        if (e.combat->lastAttackTime != before) return Time::RealTime() - start;
    }
    return -1.0;
}

TimeScaleGuard::TimeScaleGuard(float scale) {
    Time::SetTimeScale(scale);
}
TimeScaleGuard::~TimeScaleGuard() {
    // Sets 1 and not the earlier scale, so a nested guard also ends the outer one's effect.
    Time::SetTimeScale(1.f);
}

}  // namespace test

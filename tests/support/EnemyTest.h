#pragma once
// Enemies for tests: an instance of an enemy template (assets/templates/enemies/<Name>.json)
// with handles on its parts, and the enemy content checks run over a world.
#include <string>
#include <vector>

#include "enemies/EnemyAnimator.h"
#include "enemies/EnemyCombat.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyDetecting.h"
#include "enemies/EnemyHitPoint.h"
#include "enemies/EnemyPatrol.h"
#include "enemies/EnemyStats.h"
#include "platform/anim/Animator.h"
#include "platform/scene/World.h"

namespace test {

struct TestEnemy {
    platform::Object* root = nullptr;
    EnemyStats* stats = nullptr;
    EnemyController* controller = nullptr;
    EnemyPatrol* patrol = nullptr;
    EnemyCombat* combat = nullptr;
    EnemyDetecting* detecting = nullptr;
    platform::Animator* body = nullptr;    // the body's animation controller
    platform::Animator* appear = nullptr;  // the root's appearing animator
    EnemyHitPoint* head = nullptr;
    EnemyHitPoint* torso = nullptr;
    explicit operator bool() const { return root != nullptr; }
    std::string BodyState() const;
};

// Instantiates the template under `parent` (nullptr: at the scene root) at `position`.
// Fields of EnemyStats can be changed before the enemy's first frame (its start-up).
TestEnemy SpawnEnemy(platform::World& world, const std::string& templateName,
                     platform::Object* parent = nullptr, platform::vec3 position = {0, 0, 0});

// The problems the enemy checks (EnemyHitPoints, Enemies) find in the world.
std::vector<std::string> EnemyProblems(platform::World& world);

}  // namespace test

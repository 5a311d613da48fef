/*
 * Puts an enemy from its template into a world, collects pointers to its parts, and turns the
 * findings of the enemy content checks into plain strings. A spawn that fails marks the running
 * test as failed but does not end it: the caller gets an empty handle, which tests as false.
 */
#include "support/EnemyTest.h"

#include <gtest/gtest.h>

#include "platform/scene/ContentCheck.h"
#include "platform/scene/SceneFile.h"

using namespace platform;

namespace test {

std::string TestEnemy::BodyState() const {
    // Empty when there is no body animator, as after a failed spawn.
    return body ? std::string(body->CurrentStateName()) : std::string();
}

TestEnemy SpawnEnemy(World& world, const std::string& templateName, Object* parent, vec3 position) {
    TestEnemy e;
    std::string err;
    auto tmpl = TemplateAsset::Load("enemies/" + templateName, &err);
    if (!tmpl) {
        ADD_FAILURE() << err;
        return e;
    }
    e.root = world.Instantiate(*tmpl, position, quat(1, 0, 0, 0), parent);
    if (!e.root) {
        ADD_FAILURE() << "template enemies/" << templateName << " did not build";
        return e;
    }
    e.stats = e.root->GetComponent<EnemyStats>();
    e.controller = e.root->GetComponent<EnemyController>();
    e.patrol = e.root->GetComponent<EnemyPatrol>();
    e.combat = e.root->GetComponent<EnemyCombat>();
    e.detecting = e.root->GetComponent<EnemyDetecting>();
    e.appear = e.root->GetComponent<Animator>();
    // The body's animator is reached through EnemyAnimator; the one on the root itself went into
    // `appear`.
    if (auto* layer = e.root->GetComponent<EnemyAnimator>()) e.body = layer->animator.Get();
    for (EnemyHitPoint* hp : e.root->GetComponentsInChildren<EnemyHitPoint>(true)) {
        // Matched by exact object name; of two with the same name the later one is kept.
        if (hp->GetObject()->Name() == "Head") e.head = hp;
        if (hp->GetObject()->Name() == "Torso") e.torso = hp;
    }
    return e;
}

std::vector<std::string> EnemyProblems(World& world) {
    ContentReport report("test");
    for (const auto& c : ContentChecks::All())
        if (c.scene && (c.name == "EnemyHitPoints" || c.name == "Enemies"))
            c.scene(world, 0, report);
    std::vector<std::string> out;
    for (const auto& p : report.Problems()) out.push_back(p.objectPath + ": " + p.message);
    return out;
}

}  // namespace test

/*
 * Gives the boss behaviours their common tools and ties them to the start of the fight. Triggers
 * and bools pass through the BossController to its animator, while throws, effects and walking
 * work from this object's transform or a given pose. Dead() is the shared gate: Throw,
 * DamagePlayer and WalkTo ask it first, but Trigger and SpawnEffect do not, so a routine that goes
 * on after death has to check for itself.
 */
#include "bosses/BossBehaviour.h"

#include "bosses/BossController.h"
#include "core/EventManager.h"
#include "enemies/EnemyAttack.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"

using namespace platform;

RAILSHOT_COMPONENT(BossBehaviour) {
    t.Field("bossController", &BossBehaviour::bossController);
    t.Field("throwObject", &BossBehaviour::throwObject);
    t.Field("shootPoses", &BossBehaviour::shootPoses);
    t.Field("arcHeight", &BossBehaviour::arcHeight);
    t.Field("throwSpeed", &BossBehaviour::throwSpeed);
    t.Field("behindDistance", &BossBehaviour::behindDistance);
    t.Field("coverPoints", &BossBehaviour::coverPoints);
    t.Op("StartFight", &BossBehaviour::StartFight);
    t.Op("ThrowObject", &BossBehaviour::ThrowObject);
}

void BossBehaviour::Awake() {
    // A controller set in the scene is kept. Subclasses call this before UseOwnAnimator, which
    // needs the reference.
    if (!bossController) bossController = GetObject()->GetComponentInParent<BossController>();
}

void BossBehaviour::OnEnable() {
    // StartFight is virtual, so the base's member pointer still reaches the subclass's version.
    EventManager::BossFightStart.Subscribe(this, &BossBehaviour::StartFight);
}

void BossBehaviour::OnDisable() {
    EventManager::BossFightStart.Unsubscribe(this, &BossBehaviour::StartFight);
}

bool BossBehaviour::Dead() const {
    const BossController* boss = bossController.Get();
    // A missing controller counts as dead, which keeps a badly set up boss from throwing, walking
    // or doing damage.
    return !boss || boss->isDeath;
}

void BossBehaviour::Trigger(const char* name) const {
    if (BossController* boss = bossController.Get()) boss->SetTrigger(name);
}

void BossBehaviour::SetBool(const char* name, bool value) const {
    if (BossController* boss = bossController.Get()) boss->SetBool(name, value);
}

void BossBehaviour::DamagePlayer(int damage) const {
    if (Dead()) return;
    if (PlayerController* pc = PlayerController::instance.Get()) pc->DamagePlayer(damage);
}

void BossBehaviour::SpawnEffect(const TemplateRef& effect, Object* pose) const {
    const TemplateAsset* t = effect.Get();
    World* world = GetWorld();
    if (!t || !world) return;
    const Transform& at = pose ? pose->transform() : transform();
    if (Object* o = world->Instantiate(*t, at.Position(), at.Rotation())) {
        // The object has no parent, so its local scale is its world scale and can take the pose's
        // world scale directly. Without a pose it keeps the template's scale.
        if (pose) o->transform().SetLocalScale(at.LossyScale());
        Destroy(o, kEffectLifetime);
    }
}

void BossBehaviour::ThrowObject(int index) {
    Throw(index);
}

Object* BossBehaviour::Throw(int index) {
    if (Dead()) return nullptr;
    const TemplateAsset* projectile = throwObject.Get();
    if (!projectile) return nullptr;
    // The range is tested before the list is indexed: with three poses, -1 and 3 are logged and
    // throw nothing.
    if (index < 0 || index >= static_cast<int>(shootPoses.size()) || !shootPoses[index]) {
        Log::Warning("Boss '" + GetObject()->Name() + "' has no shoot pose " +
                     std::to_string(index));
        return nullptr;
    }
    return EnemyAttack::ThrowAlongArc(*GetWorld(), *projectile, shootPoses[index]->transform(),
                                      arcHeight, throwSpeed, behindDistance);
}

void BossBehaviour::FacePlayer() {
    PlayerController* pc = PlayerController::instance.Get();
    Object* character = pc ? pc->CharacterTransform.Get() : nullptr;
    if (!character) return;
    vec3 d = character->transform().Position() - transform().Position();
    d.y = 0.f;
    // With the player straight above or below, the flattened vector has no length and cannot be
    // normalised; the boss keeps its facing.
    if (glm::length(d) < 1e-5f) return;
    transform().SetRotation(math::LookRotation(glm::normalize(d)));
}

Routine BossBehaviour::WalkTo(Object* point, float speed) {
    if (!point || Dead()) co_return;
    // The point may be destroyed during the walk, so after the wait it is reached through this
    // reference and not the raw pointer.
    Ref<Object> goal = point;
    vec3 d = point->transform().Position() - transform().Position();
    d.y = 0.f;
    if (glm::length(d) > 1e-5f) transform().SetRotation(math::LookRotation(glm::normalize(d)));
    SetBool("Walk", true);
    // Speed-based, so the last argument is units per second: 10 units at speed 5 take 2 s.
    Tween walk = Tweens::Move(transform(), point->transform().Position(), speed)
                     .SetSpeedBased()
                     .SetEase(Ease::Linear);
    co_await Tweens::WaitForCompletion(walk);
    if (Object* p = goal.Get()) {
        transform().SetPosition(p->transform().Position());
        transform().SetRotation(p->transform().Rotation());
    }
    SetBool("Walk", false);
}

Object* BossBehaviour::RandomCoverPoint(Object* current) const {
    std::vector<Object*> choices;
    for (const auto& p : coverPoints)
        if (p && p.Get() != current) choices.push_back(p.Get());
    // With no other point to go to, the boss keeps its current one, which may be null; WalkTo then
    // returns at once.
    if (choices.empty()) return current;
    return choices[static_cast<size_t>(Random::Range(0, static_cast<int>(choices.size())))];
}

void BossBehaviour::UseOwnAnimator() {
    if (BossController* boss = bossController.Get())
        if (Animator* own = GetComponent<Animator>()) boss->bossAnimator = own;
}

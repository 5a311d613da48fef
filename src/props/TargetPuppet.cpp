#include "props/TargetPuppet.h"

#include "core/EventManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Registry.h"
#include "props/TargetParent.h"

using namespace platform;

RAILSHOT_COMPONENT(TargetPuppet) {
    t.Field("animator", &TargetPuppet::animator);
    t.Op("Death", &TargetPuppet::Death);
}

void TargetPuppet::Death() {
    // A fallen target has no collider left; a second call (two pellets in one frame) would
    // count one target twice and end the range early.
    if (fallen_) return;
    fallen_ = true;
    if (Animator* a = animator.Get()) a->SetEnabled(true);
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
    EventManager::OnKillEnemy.Raise();
    Transform* parent = transform().Parent();
    TargetParent* range =
        parent ? parent->GetObject()->GetComponentInParent<TargetParent>() : nullptr;
    if (range) range->DecreaseEnemyCount();
}

/*
 * Steps the registered particle systems and afterwards carries out the stop actions they raised.
 * While Update runs, Unregister only nulls a slot, so the indices in the loop and in due_ stay
 * valid; the null slots are erased at the end.
 */
#include "platform/render/ParticleWorld.h"

#include <algorithm>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Time.h"

namespace platform {

void ParticleWorld::Register(ParticleSystem* p) {
    if (std::find(systems_.begin(), systems_.end(), p) == systems_.end()) systems_.push_back(p);
}

void ParticleWorld::Unregister(ParticleSystem* p) {
    auto it = std::find(systems_.begin(), systems_.end(), p);
    if (it == systems_.end()) return;
    if (iterating_) {
        *it = nullptr;
        dirty_ = true;
    } else {
        systems_.erase(it);
    }
}

size_t ParticleWorld::Count() const {
    return static_cast<size_t>(
        std::count_if(systems_.begin(), systems_.end(), [](auto* p) { return p != nullptr; }));
}

void ParticleWorld::Update(float dt) {
    iterating_ = true;
    // Stop actions change objects (and this list), so they wait until every system stepped.
    due_.clear();
    // Indexed, with the size read again each pass, because a Register during the loop can grow and
    // reallocate the vector.
    for (size_t i = 0; i < systems_.size(); ++i) {
        ParticleSystem* p = systems_[i];
        if (!p) continue;
        p->Simulate(p->useUnscaledTime ? Time::UnscaledDeltaTime() : dt);
        if (p->TakeStopAction()) due_.push_back(i);
    }
    for (const size_t i : due_) {
        // (A system an earlier stop action switched off has left the list.)
        ParticleSystem* p = systems_[i];
        // For example, disabling one system's object may unregister another that is also due; its
        // slot is then null and it is skipped.
        if (!p) continue;
        if (p->stopAction == ParticleStopAction::Destroy)
            Destroy(p->GetObject());
        else if (p->stopAction == ParticleStopAction::Disable)
            p->GetObject()->SetActive(false);
    }
    iterating_ = false;
    if (dirty_) {
        std::erase(systems_, nullptr);
        dirty_ = false;
    }
}

}  // namespace platform

/*
 * Ticks the registered animators and then the registered directors, handing each the time step its
 * update mode selects. A component stores its own index in its list, so leaving only nulls one
 * slot. Slots are closed up before and after a pass, never inside it, which keeps indices stable
 * while ticks add or remove components.
 */
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/PlayableDirector.h"
#include "platform/scene/Time.h"

namespace platform {

template <class T>
void AnimatorSystem::List<T>::Add(T* t) {
    if (t->systemSlot_ >= 0) return;
    t->systemSlot_ = static_cast<int>(items.size());
    items.push_back(t);
    ++live;
}

template <class T>
void AnimatorSystem::List<T>::Remove(T* t) {
    const int slot = t->systemSlot_;
    // A second removal stops here, so live is not decremented twice.
    if (slot < 0 || static_cast<size_t>(slot) >= items.size() || items[slot] != t) return;
    items[slot] = nullptr;
    t->systemSlot_ = -1;
    holes = true;
    --live;
}

template <class T>
void AnimatorSystem::List<T>::Compact() {
    if (!holes) return;
    std::erase(items, nullptr);
    // Survivors keep their order but move down: with [A, null, C], C goes from slot 2 to 1.
    for (size_t i = 0; i < items.size(); ++i) items[i]->systemSlot_ = static_cast<int>(i);
    holes = false;
}

void AnimatorSystem::Add(Animator* a) {
    animators_.Add(a);
}
void AnimatorSystem::Remove(Animator* a) {
    animators_.Remove(a);
}
void AnimatorSystem::Add(PlayableDirector* d) {
    directors_.Add(d);
}
void AnimatorSystem::Remove(PlayableDirector* d) {
    directors_.Remove(d);
}

float AnimatorSystem::StepFor(int updateMode, float scaledDt) {
    // The cap keeps a long stall from becoming one huge step on unscaled time.
    if (updateMode == static_cast<int>(AnimatorUpdateMode::UnscaledTime))
        return std::min(Time::UnscaledDeltaTime(), Time::kMaxDeltaTime);
    return scaledDt;
}

void AnimatorSystem::Update(float dt) {
    // Components enabled during the pass wait for the next frame; those that leave are
    // skipped from then on.
    animators_.Compact();
    const size_t animatorCount = animators_.items.size();
    for (size_t i = 0; i < animatorCount; ++i) {
        // Read by index each time, because an Add during a tick can reallocate the vector.
        Animator* a = animators_.items[i];
        if (a) a->Tick(StepFor(static_cast<int>(a->updateMode), dt));
    }
    animators_.Compact();
    // Timelines after the animators: what a cut-scene keys wins over a state's tracks.
    directors_.Compact();
    const size_t directorCount = directors_.items.size();
    for (size_t i = 0; i < directorCount; ++i) {
        PlayableDirector* d = directors_.items[i];
        if (d) d->Tick(StepFor(static_cast<int>(d->updateMode), dt));
    }
    directors_.Compact();
}

}  // namespace platform

#pragma once
// Runs every enabled Animator and PlayableDirector once per frame, after the components'
// updates, on game time or (per component) unscaled time. Components join when enabled and
// leave when disabled; joining or leaving during the pass is safe.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/scene/World.h"

namespace platform {

class Animator;
class PlayableDirector;

class AnimatorSystem : public WorldSystem {
public:
    int Order() const override { return 100; }
    void Update(float dt) override;

    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(PlayableDirector* d);
    void Remove(PlayableDirector* d);
    size_t AnimatorCount() const { return animators_.live; }
    size_t DirectorCount() const { return directors_.live; }

    // The clock step for a component's update mode this frame.
    static float StepFor(int updateMode, float scaledDt);

    // Objects that animators key: an animator keeps the ones it found and looks at them again
    // only once one of them has gone (TargetsLost moves on), instead of checking each every
    // frame.
    void Watch(const Object* target) { watched_.insert(target); }
    uint64_t TargetsLost() const { return targetsLost_; }
    void OnDestroying(Object* object, Component* component) override {
        if (!component && watched_.erase(object)) ++targetsLost_;
    }

private:
    template <class T>
    struct List {
        std::vector<T*> items;  // nullptr where one left during a pass
        size_t live = 0;
        bool holes = false;
        void Add(T* t);
        void Remove(T* t);
        void Compact();
    };
    List<Animator> animators_;
    List<PlayableDirector> directors_;
    std::unordered_set<const Object*> watched_;
    uint64_t targetsLost_ = 0;
};

}  // namespace platform

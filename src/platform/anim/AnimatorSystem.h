#pragma once
// Runs every enabled Animator and PlayableDirector once per frame, after the components'
// updates, on game time or (per component) unscaled time. Components join when enabled and
// leave when disabled; joining or leaving during the pass is safe.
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
};

}  // namespace platform

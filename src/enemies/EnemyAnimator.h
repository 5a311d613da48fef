#pragma once
// The thin layer between an enemy's behaviour and the animation controller of its body: each
// operation sets one parameter. Cover and aim flags are only ever set, never cleared (an
// enemy never leaves cover or stops aiming).
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class EnemyAnimator : public platform::Component {
public:
    // The animation controller of the enemy's body (scene data).
    platform::Ref<platform::Animator> animator;

    void StartWalk() { SetBool("Walk", true); }
    void StopWalk() { SetBool("Walk", false); }
    void StartRun() { SetBool("Run", true); }
    void StopRun() { SetBool("Run", false); }
    void Death() { SetTrigger("Death"); }
    void HeadShot() { SetTrigger("HeadShot"); }
    void RightCover() { SetBool("RightCover", true); }
    void LeftCover() { SetBool("LeftCover", true); }
    void BendCover() { SetBool("BendCover", true); }
    void Aim() { SetBool("Aim", true); }
    void Attack() { SetTrigger("Attack"); }

    // Every parameter this layer sets, for content checks.
    static constexpr const char* kBools[] = {"Walk",      "Run",       "RightCover",
                                             "LeftCover", "BendCover", "Aim"};
    static constexpr const char* kTriggers[] = {"Death", "HeadShot", "Attack"};

private:
    void SetBool(const char* name, bool value);
    void SetTrigger(const char* name);
};

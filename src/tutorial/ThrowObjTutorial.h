#pragma once
// The boss level's lesson on shooting what the boss throws: when the boss's first projectile
// halts in the air, the close-up camera and the hint come up for a few seconds with the HUD's
// parts and a sound put away; then the view comes back and the boss fight starts.
//
// The boss side is scene data: `onLessonEnd` runs at the end (the boss's StartFight) and
// `onThrowResumed` when the projectile flies on (the boss clears its throw hold).
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace platform {
class AudioSource;
}

class ThrowObjTutorial : public platform::Component {
public:
    static constexpr float kBackgroundDelay = 1.f;
    static constexpr float kHintSeconds = 4.f;
    static constexpr float kFightDelay = 1.f;

    // Scene data.
    platform::Ref<platform::Object> tutorialBG;
    platform::Ref<platform::Object> cam;
    platform::Ref<platform::Object> closeUI1;
    platform::Ref<platform::Object> closeUI2;
    platform::Ref<platform::AudioSource> source;
    platform::ActionList onLessonEnd;
    platform::ActionList onThrowResumed;

    // Starts the lesson's routine (the projectile calls it).
    void StartLesson();
    // The projectile flies on.
    void ThrowResumed() { onThrowResumed.Invoke(); }
    bool Running() const { return running_; }
    // Taught already on this install (stored as "TutorialDone" + this object's name when the
    // lesson ends).
    bool Taught() const;

private:
    platform::Routine Tutorial();
    bool running_ = false;
};

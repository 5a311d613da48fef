/*
 * Plays the lesson as one routine of timed steps, then stores it as taught and runs onLessonEnd.
 * From StartLesson the hint appears after 1 s, the view returns after 5 s and the end actions run
 * after 6 s.
 */
#include "tutorial/ThrowObjTutorial.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"
#include "player/PlayerController.h"
#include "tutorial/Tutorial.h"

using namespace platform;

RAILSHOT_COMPONENT(ThrowObjTutorial) {
    t.Field("tutorialBG", &ThrowObjTutorial::tutorialBG)
        .Field("cam", &ThrowObjTutorial::cam)
        .Field("closeUI1", &ThrowObjTutorial::closeUI1)
        .Field("closeUI2", &ThrowObjTutorial::closeUI2)
        .Field("source", &ThrowObjTutorial::source)
        .Field("onLessonEnd", &ThrowObjTutorial::onLessonEnd)
        .Field("onThrowResumed", &ThrowObjTutorial::onThrowResumed);
    t.Op("StartLesson", &ThrowObjTutorial::StartLesson);
}

namespace {
void Show(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.Get()) obj->SetActive(shown);
}
}  // namespace

void ThrowObjTutorial::StartLesson() {
    // A second call during a lesson is ignored, so two routines never switch the same objects.
    if (running_) return;
    StartRoutine(Tutorial());
}

Routine ThrowObjTutorial::Tutorial() {
    running_ = true;
    if (AudioSource* s = source.Get()) s->SetEnabled(false);
    Show(cam, true);
    Show(closeUI1, false);
    Show(closeUI2, false);
    co_await Wait(kBackgroundDelay);
    Show(tutorialBG, true);
    co_await Wait(kHintSeconds);
    Show(cam, false);
    Show(tutorialBG, false);
    // A player in cover does not get combat mode opened here.
    if (PlayerController* pc = PlayerController::instance.Get(); pc && !pc->inCover)
        pc->OpenCombatMode();
    Show(closeUI1, true);
    Show(closeUI2, true);
    co_await Wait(kFightDelay);
    running_ = false;
    // The leading :: reaches the Tutorial class, whose name is hidden here by this class's own
    // Tutorial method. Both lessons share the prefix, so their objects need different names to
    // keep separate records.
    PrefsStore::SetInt(::Tutorial::kDoneKeyPrefix + GetObject()->Name(), 1);
    onLessonEnd.Invoke();
}

bool ThrowObjTutorial::Taught() const {
    return PrefsStore::GetInt(::Tutorial::kDoneKeyPrefix + GetObject()->Name(), 0) == 1;
}

#pragma once
// The first level's lesson: a short welcome, then press to aim and lift to shoot, and at the
// cover stop: duck into cover, reload with a single round left, come out. It shows and hides the
// prepared hint objects of the scene and holds play while a hint waits for the player.
//
// `TutorialStart()` and `Tutorial3()` are called by the level's scene data (with `autoStart`
// the lesson starts itself once the start menu is up). A player who finished the lesson (stored
// as "TutorialDone" + this object's name) is not taught again: the level then starts the usual
// way, with the first tap.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class Tutorial : public platform::Component {
public:
    static constexpr float kStart1Seconds = 3.5f;
    static constexpr float kStart2Seconds = 3.f;
    static constexpr const char* kDoneKeyPrefix = "TutorialDone";

    // Scene data: the hints, all hidden at first.
    platform::Ref<platform::Object> tutorialStart1;
    platform::Ref<platform::Object> tutorialStart2;
    platform::Ref<platform::Object> tutorial1;  // press
    platform::Ref<platform::Object> tutorial2;  // release
    platform::Ref<platform::Object> tutorial3;  // into cover
    platform::Ref<platform::Object> tutorial4;  // reload, then out of cover
    bool autoStart = false;

    bool tutorialStart = false;
    bool t1 = false;
    bool t2 = false;
    bool t4 = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void TutorialStart();
    void Tutorial3();
    void Tutorial4();
    void Close4();

    bool Done() const;
    std::string DoneKey() const;

private:
    platform::Routine Intro();
    platform::Routine StartWhenMenuIsUp();
    bool skipped_ = false;  // the lesson was finished before: this level plays plainly
};

// Placed with the cover hints; it does nothing by itself.
class CoverTutorial : public platform::Component {};

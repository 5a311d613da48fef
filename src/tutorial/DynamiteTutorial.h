#pragma once
// The dynamite lesson, at a stop of the first level played with dynamite: press the TNT button,
// drag to aim the throw, lift to throw. Until the first stick flies the two enemies of the stop
// are harmless (100 s between attacks, 1 damage); the throw arms them.
//
// `StartTutorial()` is called by the level's scene data. It does nothing when dynamite is still
// locked or there is no stick to throw (the hint would wait for a button that is not there), or
// when the player was taught before ("TutorialDone" + this object's name).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class EnemyStats;

class DynamiteTutorial : public platform::Component {
public:
    static constexpr const char* kDoneKeyPrefix = "TutorialDone";

    // Scene data.
    platform::Ref<platform::Object> tutorialTextBG;
    platform::Ref<platform::Object> tutorialHand;
    platform::Ref<platform::Object> DragTutorial;
    platform::Ref<platform::Object> ThrowTutorial;
    platform::Ref<EnemyStats> enemy1;
    platform::Ref<EnemyStats> enemy2;

    bool t1 = false;
    bool t2 = false;
    bool tutorialStart = false;
    bool waitingForButton = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void StartTutorial();
    void DragTutorialStart();

    std::string DoneKey() const;

private:
    void Arm(float delay, float coolDown, int damage);
    bool started_ = false;
};

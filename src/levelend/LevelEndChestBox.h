#pragma once
// One bag of the level-end chest. Closed it offers to be opened for free; once another bag was
// taken for free it closes (the "CloseBoxAnim" trigger) and offers to be opened for a watched
// rewarded ad. Opened, it shows its gold and a check mark.
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class LevelEndChestBox : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> _bag;     // the closed bag
    platform::Ref<platform::Object> _goldUI;  // the opened bag's gold; the coins fly from it
    platform::Ref<platform::Object> _check;   // opened mark
    platform::Ref<platform::Button> _claimButton;
    platform::Ref<platform::Button> _freeButton;
    platform::Ref<platform::Text> _amountText;  // hidden until the bag opens
    platform::Ref<platform::Animator> _bagAnim;

    int _amount = 0;  // this bag's gold: 1000 to 1400 in steps of 100

    void Start() override;
    void OnDestroy() override;

    void TakeFreeGold();
    void CloseFreePanel();
    void ShowRewarded();
    void TakeRewarded();

    bool Opened() const { return opened_; }

    static constexpr float kCloseDelay = 1.f;
    static constexpr int kCoins = 15;

private:
    platform::Routine CloseLater();
    void DropFreeButton();
    void Open();
    bool opened_ = false;
};

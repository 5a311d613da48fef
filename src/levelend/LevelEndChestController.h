#pragma once
// The level-end chest: a row of closed bags after a won level. One opens for free and pays a
// small amount of gold; the others then close and each opens for a watched rewarded ad with a
// larger amount. After the second ad bag, or the no-thanks button, the game goes on. The
// panel is shown only while a rewarded ad is ready; otherwise the game goes on at once.
//
// The controller's object is active in the level scene (it registers at creation); `_panel`
// is hidden until the win panel calls OpenPanel(), after the progress has advanced.
#include <memory>

#include "core/LevelData.h"
#include "core/Singleton.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class LevelEndChestController : public Singleton<LevelEndChestController> {
public:
    // Scene data.
    platform::Ref<platform::Text> _totalAmountText;  // "+" and the largest amount on offer
    platform::Ref<platform::Object> _panel;
    platform::Ref<platform::Button> _noThanksButton;

    bool _isTakeFree = false;  // the free bag was taken
    int _claimedCount = 0;     // bags opened by ads
    int _maxAmount = 0;        // the largest amount announced so far
    int freeAmount = 0;        // the free bag's gold: 300, 400 or 500
    platform::Notification<> OnTakeFreeGold;
    std::shared_ptr<const LevelData> _levelData;

    void Awake() override;

    int TotalAmount() const { return _maxAmount; }
    // Keeps the largest value: the label announces the most a bag may pay, never a sum.
    void SetTotalAmount(int value);

    void OpenPanel();
    void OpenButton();  // the free bag was taken: the no-thanks button follows 2 s later
    void NextLevel();   // no thanks (or no ad at OpenPanel)
    void OpenLevel();
    void ClaimCountControl();  // an ad bag opened; the second one leads on 1 s later

    static constexpr float kNoThanksDelay = 2.f;
    static constexpr float kLeaveAfterSecondBag = 1.f;

private:
    platform::Routine ShowNoThanksLater();
    platform::Routine OpenLevelLater();
    bool leaving_ = false;  // on the way out: no more no-thanks button
    bool opened_ = false;   // the level load was asked for
};

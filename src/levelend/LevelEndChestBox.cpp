/*
 * Runs one bag from its closed state to the payout, by a free press or by a watched ad. Start
 * rolls the amount and announces it to the controller; TakeFreeGold raises the controller's
 * OnTakeFreeGold, which makes the other bags run CloseFreePanel and trade their free button for
 * the claim button a second later. Both ways of opening end in Open, which pays the gold, and
 * opened_ keeps a bag from paying twice.
 */
#include "levelend/LevelEndChestBox.h"

#include "economy/GoldManager.h"
#include "economy/RewardedReady.h"
#include "levelend/LevelEndChestController.h"
#include "platform/scene/Random.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(LevelEndChestBox) {
    t.Field("_bag", &LevelEndChestBox::_bag)
        .Field("_goldUI", &LevelEndChestBox::_goldUI)
        .Field("_check", &LevelEndChestBox::_check)
        .Field("_claimButton", &LevelEndChestBox::_claimButton)
        .Field("_freeButton", &LevelEndChestBox::_freeButton)
        .Field("_amountText", &LevelEndChestBox::_amountText)
        .Field("_bagAnim", &LevelEndChestBox::_bagAnim);
    t.Op("TakeFreeGold", &LevelEndChestBox::TakeFreeGold)
        .Op("ShowRewarded", &LevelEndChestBox::ShowRewarded);
}

namespace {
void Show(platform::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void LevelEndChestBox::Start() {
    // The upper bound is exclusive: a roll of 10 gives 1000 and the top roll of 14 gives 1400.
    _amount = platform::Random::Range(10, 15) * 100;
    LevelEndChestController* chest = LevelEndChestController::Instance();
    if (chest) {
        chest->SetTotalAmount(_amount);
        chest->OnTakeFreeGold.Subscribe(this, &LevelEndChestBox::CloseFreePanel);
    }
    if (platform::Text* t = _amountText.Get()) t->SetText("+" + std::to_string(_amount));
    if (platform::Button* b = _freeButton.Get())
        b->onClick.Subscribe(this, &LevelEndChestBox::TakeFreeGold);
    if (platform::Button* b = _claimButton.Get())
        b->onClick.Subscribe(this, &LevelEndChestBox::ShowRewarded);
}

void LevelEndChestBox::OnDestroy() {
    if (LevelEndChestController* chest = LevelEndChestController::Instance())
        chest->OnTakeFreeGold.Unsubscribe(this, &LevelEndChestBox::CloseFreePanel);
}

// The handler is removed and the button hidden before Destroy, so no press reaches TakeFreeGold
// even if the object outlives this call.
void LevelEndChestBox::DropFreeButton() {
    if (platform::Button* b = _freeButton.Get()) {
        b->onClick.Unsubscribe(this, &LevelEndChestBox::TakeFreeGold);
        b->GetObject()->SetActive(false);
        platform::Destroy(b->GetObject());
    }
}

void LevelEndChestBox::Open() {
    opened_ = true;
    Show(_bag.Get(), false);
    Show(_goldUI.Get(), true);
    if (platform::Text* t = _amountText.Get()) {
        // Written again because TakeFreeGold may have replaced the amount set in Start.
        t->SetText("+" + std::to_string(_amount));
        t->GetObject()->SetActive(true);
    }
    Show(_check.Get(), true);
    if (GoldManager* gold = GoldManager::Instance()) {
        gold->EarnGoldWithBuy(_amount);
        gold->SetCoinUIs(_goldUI.Get(), kCoins, false, true);
    }
}

void LevelEndChestBox::TakeFreeGold() {
    LevelEndChestController* chest = LevelEndChestController::Instance();
    // One free bag per chest, even for two presses in one frame.
    if (opened_ || !chest || chest->_isTakeFree) return;
    chest->SetTotalAmount(-_amount);  // never lowers the label
    DropFreeButton();
    // Taken off the list before the Raise below, so this bag does not close itself along with the
    // others.
    chest->OnTakeFreeGold.Unsubscribe(this, &LevelEndChestBox::CloseFreePanel);
    if (platform::Animator* a = _bagAnim.Get()) a->SetEnabled(false);
    // The free bag pays the controller's smaller amount, not its own roll: a bag that rolled 1200
    // pays 400 when freeAmount is 400.
    _amount = chest->freeAmount;
    Open();
    // The controller sets _isTakeFree in its own handler, so from here on no other bag can be
    // taken for free.
    chest->OnTakeFreeGold.Raise();
}

void LevelEndChestBox::CloseFreePanel() {
    DropFreeButton();
    StartRoutine(CloseLater());
}

platform::Routine LevelEndChestBox::CloseLater() {
    co_await platform::Wait(kCloseDelay);
    if (platform::Animator* a = _bagAnim.Get()) a->SetTrigger("CloseBoxAnim");
    // opened_ is read after the wait, so a bag opened in the meantime does not get its claim
    // button back.
    if (platform::Button* b = _claimButton.Get(); b && !opened_) b->GetObject()->SetActive(true);
}

void LevelEndChestBox::ShowRewarded() {
    if (opened_ || !RewardedAdReady()) return;
    // The chest may be gone by the time the ad ends: the answer then pays nothing. A failed
    // ad changes nothing; the bag stays closed with its button.
    const platform::Ref<LevelEndChestBox> self(this);
    AdControl::RequestRewarded(
        [self] {
            if (LevelEndChestBox* box = self.Get()) box->TakeRewarded();
        },
        nullptr);
}

void LevelEndChestBox::TakeRewarded() {
    if (opened_) return;  // a bag pays once
    if (LevelEndChestController* chest = LevelEndChestController::Instance())
        chest->ClaimCountControl();
    if (platform::Button* b = _claimButton.Get()) b->GetObject()->SetActive(false);
    Open();
}

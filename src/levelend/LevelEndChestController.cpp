/*
 * Steers the chest from the offer to the next level. A free bag raises OnTakeFreeGold, and
 * OpenButton answers by marking the free bag as taken and bringing up the no-thanks button; ad
 * bags report through ClaimCountControl. The button and the second ad bag both set leaving_ and
 * can lead to OpenLevel, where opened_ lets the load be asked for once.
 */
#include "levelend/LevelEndChestController.h"

#include "economy/RewardedReady.h"
#include "levelend/LevelEndWayOn.h"
#include "platform/scene/Random.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(LevelEndChestController) {
    t.Base<SingletonBase>();
    t.Field("_totalAmountText", &LevelEndChestController::_totalAmountText)
        .Field("_panel", &LevelEndChestController::_panel)
        .Field("_noThanksButton", &LevelEndChestController::_noThanksButton);
    t.Op("OpenPanel", &LevelEndChestController::OpenPanel)
        .Op("NextLevel", &LevelEndChestController::NextLevel)
        .Op("OpenLevel", &LevelEndChestController::OpenLevel);
}

namespace {
void Show(platform::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}
platform::Object* ObjectOf(const platform::Ref<platform::Button>& b) {
    return b ? b->GetObject() : nullptr;
}
}  // namespace

void LevelEndChestController::Awake() {
    if (!AwakeSingleton()) return;
    Show(ObjectOf(_noThanksButton), false);
    // Cleared before the Subscribe below; the other way round would drop the controller's own
    // handler.
    OnTakeFreeGold.Clear();
    freeAmount = platform::Random::Range(3, 6) * 100;
    SetTotalAmount(freeAmount);
    if (platform::Text* t = _totalAmountText.Get()) t->GetObject()->SetActive(true);
    OnTakeFreeGold.Subscribe(this, &LevelEndChestController::OpenButton);
    _levelData = LevelData::Load();
}

void LevelEndChestController::SetTotalAmount(int value) {
    // With a free amount of 400 and bags of 1200, 1000 and 1400 the label goes 400, 1200, 1200,
    // 1400; negative values change nothing, as _maxAmount starts at 0.
    if (value < _maxAmount) return;
    _maxAmount = value;
    if (platform::Text* t = _totalAmountText.Get()) t->SetText("+" + std::to_string(value));
}

void LevelEndChestController::OpenPanel() {
    if (!RewardedAdReady()) {
        NextLevel();
        return;
    }
    Show(_panel.Get(), true);
}

void LevelEndChestController::OpenButton() {
    _isTakeFree = true;
    if (platform::Text* t = _totalAmountText.Get()) t->GetObject()->SetActive(true);
    StartRoutine(ShowNoThanksLater());
}

platform::Routine LevelEndChestController::ShowNoThanksLater() {
    co_await platform::Wait(kNoThanksDelay);
    // A second ad bag may already have hidden it for good on the way out.
    if (leaving_) co_return;
    if (platform::Button* b = _noThanksButton.Get()) {
        b->GetObject()->SetActive(true);
        // Removed first, so that a repeated run leaves one subscription and a press calls
        // NextLevel once.
        b->onClick.Unsubscribe(this, &LevelEndChestController::NextLevel);
        b->onClick.Subscribe(this, &LevelEndChestController::NextLevel);
    }
}

void LevelEndChestController::ClaimCountControl() {
    // The old count decides: 0 for the first ad bag, which returns below, and 1 for the second,
    // which goes on.
    const int before = _claimedCount++;
    if (before < 1) return;
    // The second ad bag: the chest is done.
    leaving_ = true;
    Show(ObjectOf(_noThanksButton), false);
    StartRoutine(OpenLevelLater());
}

platform::Routine LevelEndChestController::OpenLevelLater() {
    co_await platform::Wait(kLeaveAfterSecondBag);
    OpenLevel();
}

void LevelEndChestController::NextLevel() {
    if (platform::Button* b = _noThanksButton.Get()) b->SetInteractable(false);
    leaving_ = true;
    // When this returns true the panel is just hidden and the level is not loaded from here.
    if (OpenDynamiteProgress()) {
        Show(_panel.Get(), false);
        return;
    }
    OpenLevel();
}

void LevelEndChestController::OpenLevel() {
    // One way on: the no-thanks button and a second ad bag may both ask for it.
    if (opened_) return;
    opened_ = true;
    LoadSavedLevel();
}

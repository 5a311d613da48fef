/*
 * Runs the gun offer after a won level. SetWeaponInfos starts it: with both guns owned it goes
 * straight to NextLevel, otherwise it fills the boxes through Offer and shows the panel. From then
 * on the boxes report purchases to BuyingControl, the ad buttons go through ShowRewarded and the
 * no-thanks button calls NextLevel. Offer and BuyingControl share buyingCount, which tells when no
 * gun is left to sell, and opened_ keeps the level from being loaded twice.
 */
#include "levelend/LevelEndShopController.h"

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/RewardedReady.h"
#include "levelend/LevelEndShopBoxControl.h"
#include "levelend/LevelEndWayOn.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(LevelEndShopController) {
    t.Base<SingletonBase>();
    t.Field("_weapon1", &LevelEndShopController::_weapon1)
        .Field("_weapon2", &LevelEndShopController::_weapon2)
        .Field("_noThanksButton", &LevelEndShopController::_noThanksButton)
        .Field("_RWGoldButton", &LevelEndShopController::_RWGoldButton)
        .Field("_RWDiamondButton", &LevelEndShopController::_RWDiamondButton)
        .Field("_RWGoldUI", &LevelEndShopController::_RWGoldUI)
        .Field("_RWDiamondUI", &LevelEndShopController::_RWDiamondUI)
        .Field("_RWGoldCountText", &LevelEndShopController::_RWGoldCountText)
        .Field("_RWDiamondCountText", &LevelEndShopController::_RWDiamondCountText)
        .Field("_panel", &LevelEndShopController::_panel);
    t.Op("ShowRewardedGold", &LevelEndShopController::ShowRewardedGold)
        .Op("ShowRewardedDiamond", &LevelEndShopController::ShowRewardedDiamond)
        .Op("NextLevel", &LevelEndShopController::NextLevel)
        .Op("OpenLevel", &LevelEndShopController::OpenLevel);
}

namespace {
void ShowButton(const platform::Ref<platform::Button>& b, bool shown) {
    if (platform::Button* button = b.Get()) button->GetObject()->SetActive(shown);
}
void Interactable(const platform::Ref<platform::Button>& b, bool on) {
    if (platform::Button* button = b.Get()) button->SetInteractable(on);
}
}  // namespace

void LevelEndShopController::Awake() {
    // When this returns false the instance loads no data and subscribes to nothing, so it answers
    // neither the buttons nor the ad service.
    if (!AwakeSingleton()) return;
    gunShopData = GunShopData::Load();
    weaponData = WeaponData::Load();
    _levelData = LevelData::Load();
    if (platform::Button* b = _noThanksButton.Get())
        b->onClick.Subscribe(this, &LevelEndShopController::NextLevel);
    if (platform::Button* b = _RWGoldButton.Get())
        b->onClick.Subscribe(this, &LevelEndShopController::ShowRewardedGold);
    if (platform::Button* b = _RWDiamondButton.Get())
        b->onClick.Subscribe(this, &LevelEndShopController::ShowRewardedDiamond);
    AdControl::OnLoadRewarded.Subscribe(this, &LevelEndShopController::RWControl);
}

void LevelEndShopController::OnDisable() {
    AdControl::OnLoadRewarded.Unsubscribe(this, &LevelEndShopController::RWControl);
}

// The weapon data is asked first, then the shop list, where an empty buy list or an Owned entry
// marks a free gun. A gun missing from the shop list counts as not owned.
bool LevelEndShopController::IsOwned(WeaponType type) const {
    if (weaponData && weaponData->GetWeapon(type).IsBoughtWeapon()) return true;
    const int index = gunShopData ? gunShopData->IndexOf(type) : -1;
    if (index < 0) return false;
    const GunShopModel& model = gunShopData->guns[static_cast<size_t>(index)];
    return model.buyTypes.empty() || model.Find(BuyType::Owned);
}

void LevelEndShopController::SetWeaponInfos(const LevelInfo& level) {
    _RWCount = level.levelEndRwCount;
    for (const auto* label : {&_RWGoldCountText, &_RWDiamondCountText})
        if (platform::Text* t = label->Get()) t->SetText(std::to_string(_RWCount));
    // Both guns are checked before Offer touches a box, so that a panel with two hidden boxes is
    // never opened.
    const bool owned1 = IsOwned(level.weaponType1);
    const bool owned2 = IsOwned(level.weaponType2);
    if (owned1 && owned2) {
        NextLevel();
        return;
    }
    Offer(_weapon1.Get(), level.weaponType1, level.disCount1);
    Offer(_weapon2.Get(), level.weaponType2, level.disCount2);
    // Gives the ad buttons their starting state; later changes arrive through OnLoadRewarded,
    // which calls the same method.
    RWControl(RewardedAdReady());
    if (platform::Object* p = _panel.Get()) p->SetActive(true);
}

void LevelEndShopController::Offer(LevelEndShopBoxControl* box, WeaponType type, int discount) {
    if (IsOwned(type) || !box) {
        // An owned gun or a missing box counts as already bought, so buying the other gun is
        // enough to finish the offer.
        ++buyingCount;
        if (box) box->GetObject()->SetActive(false);
        return;
    }
    box->GetObject()->SetActive(true);
    box->SetWeaponInfo(type, discount);
    // The gun's currency decides which ad button shows (the second gun decides last).
    const int index = gunShopData->IndexOf(type);
    if (index < 0) return;
    // Each entry overrides the one before it: a gun sold for gold and then for diamonds leaves
    // only the diamond ad button visible.
    for (const BuyModel& entry : gunShopData->guns[static_cast<size_t>(index)].buyTypes) {
        if (entry.buyType == BuyType::Gold) {
            ShowButton(_RWGoldButton, true);
            ShowButton(_RWDiamondButton, false);
        } else if (entry.buyType == BuyType::Diamond) {
            ShowButton(_RWDiamondButton, true);
            ShowButton(_RWGoldButton, false);
        }
    }
}

void LevelEndShopController::RWControl(bool loaded) {
    Interactable(_RWGoldButton, loaded);
    Interactable(_RWDiamondButton, loaded);
}

void LevelEndShopController::ShowRewardedGold() {
    ShowRewarded(true);
}

void LevelEndShopController::ShowRewardedDiamond() {
    ShowRewarded(false);
}

void LevelEndShopController::ShowRewarded(bool gold) {
    if (!RewardedAdReady()) return;
    // Both buttons lock before the request, so a second click cannot ask for another ad while this
    // one is pending.
    RWControl(false);
    // A failed ad leaves the buttons locked until the ad service reports a loaded ad.
    const platform::Ref<LevelEndShopController> self(this);
    AdControl::RequestRewarded(
        [self, gold] {
            // The controller may be gone when the ad ends; the reference is then empty and nothing
            // is paid.
            LevelEndShopController* shop = self.Get();
            if (!shop) return;
            if (gold) {
                if (GoldManager* g = GoldManager::Instance()) {
                    // There is no paid flag here: after the service reports another loaded ad, the
                    // player can watch it and earn _RWCount again.
                    g->EarnGoldWithBuy(shop->_RWCount);
                    g->SetCoinUIs(shop->_RWGoldUI.Get(), kGoldCoins, false, true);
                }
            } else if (DiamondManager* d = DiamondManager::Instance()) {
                d->EarnGoldWithBuy(shop->_RWCount);
                d->SetCoinUIs(shop->_RWDiamondUI.Get(), kDiamondIcons, false, true);
            }
        },
        nullptr);
}

void LevelEndShopController::BuyingControl() {
    // The test uses the count before this purchase. With two guns on offer the first purchase sees
    // 0 and the panel stays, the second sees 1 and the game goes on. If one gun was owned from the
    // start, Offer has already raised the count to 1, so the first purchase goes on.
    const int before = buyingCount++;
    if (before < 1) return;
    // Both guns of the offer are owned now.
    Interactable(_noThanksButton, false);
    OpenLevel();
}

void LevelEndShopController::NextLevel() {
    Interactable(_noThanksButton, false);
    if (OpenDynamiteProgress()) {
        // The dynamite panel has taken over, so this one only hides, and opened_ stays false
        // because no level was loaded from here.
        if (platform::Object* p = _panel.Get()) p->SetActive(false);
        return;
    }
    OpenLevel();
}

void LevelEndShopController::OpenLevel() {
    // Both the no-thanks path and the last purchase lead here; the flag lets the first one load
    // the level and drops later calls.
    if (opened_) return;
    opened_ = true;
    LoadSavedLevel();
}

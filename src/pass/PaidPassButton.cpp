/*
 * Shows one reward of a tier and pays it out. SetButton copies the reward, then settles on one of
 * three looks: claimed (BoughtControl), locked (IsLevelDown) or claimable. The claimable case adds
 * one to the panel's badge, and Claim takes that one off again. Claim is reached from the button's
 * own click and from PaidPassRewarded, which first doubles the amount in this copy; both pass
 * through CanClaim, so the stored claim decides whether anything is paid.
 */
#include "pass/PaidPassButton.h"

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "outfits/OutfitData.h"
#include "pass/PaidPassBoxControl.h"
#include "pass/PaidPassControl.h"
#include "pass/PaidPassPopUp.h"
#include "pass/PaidPassRewarded.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"
#include "weapons/WeaponData.h"

RAILSHOT_COMPONENT(PaidPassButton) {
    t.Field("_BG", &PaidPassButton::_BG)
        .Field("_button", &PaidPassButton::_button)
        .Field("_activeSprite", &PaidPassButton::_activeSprite)
        .Field("_lockSprite", &PaidPassButton::_lockSprite)
        .Field("_activeColor", &PaidPassButton::_activeColor)
        .Field("_lockColor", &PaidPassButton::_lockColor)
        .Field("_gotIcon", &PaidPassButton::_gotIcon)
        .Field("_passName", &PaidPassButton::_passName)
        .Field("_amountText", &PaidPassButton::_amountText)
        .Field("_passIcon", &PaidPassButton::_passIcon)
        .Field("_claimImage", &PaidPassButton::_claimImage)
        .Field("_doubleButton", &PaidPassButton::_doubleButton);
    t.Op("Claim", &PaidPassButton::Claim);
}

namespace {
void Show(const platform::Ref<platform::Object>& o, bool shown) {
    if (platform::Object* obj = o.Get()) obj->SetActive(shown);
}
}  // namespace

void PaidPassButton::Awake() {
    if (platform::Button* b = _button.Get()) b->onClick.Subscribe(this, &PaidPassButton::Claim);
}

void PaidPassButton::OnDestroy() {
    if (platform::Button* b = _button.Get()) b->onClick.Unsubscribe(this, &PaidPassButton::Claim);
}

PaidPassBoxControl* PaidPassButton::Box() const {
    for (const platform::Transform* p = transform().Parent(); p; p = p->Parent())
        if (auto* box = p->GetObject()->GetComponent<PaidPassBoxControl>()) return box;
    return nullptr;
}

PaidPassControl* PaidPassButton::Panel() const {
    for (const platform::Transform* p = transform().Parent(); p; p = p->Parent())
        if (auto* panel = p->GetObject()->GetComponent<PaidPassControl>()) return panel;
    return nullptr;
}

std::string PaidPassButton::AmountText(const PaidPassModel& model) {
    // Currency is tested first, so a gold reward shows its number even if its item fields are
    // filled. A plain flag is neither gun nor outfit and falls through to itemName.
    if (model.isGold || model.isDiamond) return std::to_string(model.goldCount);
    if (model.item.isWeapon) return WeaponData::Load()->GetWeapon(model.item.weaponType).name;
    if (model.item.isOutFit) return OutfitData::Load()->GetOutfit(model.item.outfitType).name;
    return model.item.itemName;
}

void PaidPassButton::ShowDouble(bool shown) {
    if (PaidPassRewarded* d = _doubleButton.Get()) d->GetObject()->SetActive(shown);
}

void PaidPassButton::ChangeBGSprite(const std::string& background, const std::string& icon,
                                    bool active) {
    if (platform::Image* bg = _BG.Get()) {
        bg->SetSprite(background);
        bg->SetColor(active ? _activeColor : _lockColor);
    }
    if (platform::Image* i = _passIcon.Get()) {
        i->SetSprite(icon);
        i->SetAlpha(active ? 1.f : 0.45f);
    }
}

void PaidPassButton::SetButton(const PaidPassModel& model) {
    // The copy lets PaidPassRewarded double goldCount without touching the shared data; filling
    // the button again brings the authored amount back.
    _paidPassModel = model;
    hasModel = true;
    if (platform::Text* t = _passName.Get()) t->SetText(model.passName);
    if (platform::Text* t = _amountText.Get()) t->SetText(AmountText(model));
    GetObject()->SetActive(true);
    // A button is filled again at every set-up, so the marks of its last state are cleared first;
    // the checks below turn on what applies now.
    Show(_claimImage, false);
    Show(_gotIcon, false);
    ShowDouble(false);
    // Claimed is tested before locked: a claimed reward keeps its claimed look even when the rank
    // is below its tier. Neither case reaches the badge.
    if (BoughtControl()) return;
    if (IsLevelDown()) return;
    // Reached and not claimed: it counts on the badge.
    if (PaidPassControl* panel = Panel()) panel->SetNotification(1);
    ChangeBGSprite(_activeSprite, model.passActiveIcon, true);
    ShowDouble(model.isGold || model.isDiamond);
}

bool PaidPassButton::BoughtControl() {
    // Reads the stored claim, so Claim has to store it before calling this.
    if (!_paidPassModel.IsClaimed()) return false;
    if (platform::Button* b = _button.Get()) b->SetInteractable(false);
    ChangeBGSprite(_activeSprite, _paidPassModel.passActiveIcon, true);
    Show(_gotIcon, true);
    Show(_claimImage, false);
    ShowDouble(false);
    return true;
}

bool PaidPassButton::IsLevelDown() {
    const PaidPassControl* panel = Panel();
    const PaidPassBoxControl* box = Box();
    // Without a row the reward counts as tier 1, and without a panel nothing is locked.
    const int tier = box ? box->_level : 1;
    if (panel && panel->rankLevel < tier) {
        isActive = false;
        ChangeBGSprite(_lockSprite, _paidPassModel.passLockIcon, false);
        if (platform::Button* b = _button.Get()) b->SetInteractable(false);
        return true;
    }
    isActive = true;
    if (platform::Button* b = _button.Get()) b->SetInteractable(true);
    Show(_claimImage, true);
    return false;
}

bool PaidPassButton::CanClaim() const {
    // isActive is set in IsLevelDown, which SetButton skips for a claimed reward; the claim test
    // covers the value left from before.
    return hasModel && isActive && !_paidPassModel.IsClaimed();
}

void PaidPassButton::Claim() {
    // A reward is paid once, and only on a reached tier (a second tap in the same frame, or a
    // button left interactable, finds it claimed).
    if (!CanClaim()) return;
    PaidPassControl* panel = Panel();
    // Takes back the one that SetButton added for this reward.
    if (panel) panel->SetNotification(-1);
    const PaidPassModel& model = _paidPassModel;
    // Stored before anything is paid: from here on CanClaim is false, so a second call pays
    // nothing, and BoughtControl below finds the claim and shows the claimed look.
    model.Claim();
    Show(_claimImage, false);
    BoughtControl();
    if (model.isGold) {
        if (GoldManager* gold = GoldManager::Instance()) {
            gold->EarnGoldWithBuy(model.goldCount);
            gold->SetCoinUIs(GetObject(), 20, false, true);
        }
    } else if (model.isDiamond) {
        platform::Log::Debug("GEM EARN : " + std::to_string(model.goldCount));
        if (DiamondManager* diamonds = DiamondManager::Instance()) {
            diamonds->EarnGoldWithBuy(model.goldCount);
            diamonds->SetCoinUIs(GetObject(), 5, true, true);
        }
    } else if (model.item.IsBought()) {
        // Owned already: its diamonds instead.
        if (PaidPassPopUp* popUp = PaidPassPopUp::Instance()) popUp->SetInfo(model);
    } else {
        // The item was not owned until now. A flag reward also writes 1 under its own itemSaveId.
        model.item.Buy();
        if (model.notItem && !model.item.itemSaveId.empty())
            platform::PrefsStore::SetInt(model.item.itemSaveId, 1);
    }
}

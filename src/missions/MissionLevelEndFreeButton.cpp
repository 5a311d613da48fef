/*
 * Offers one extra payout of the current mission's reward in exchange for a rewarded ad. The
 * button follows ad availability through AdControl::OnLoadRewarded until the payout is made.
 * ShowRewarded requests the ad, whose callbacks lead either to ClaimRW, which pays, or to
 * SetAgain, which offers the button again. The paid_ flag is shared by all these paths and is
 * never reset here.
 */
#include "missions/MissionLevelEndFreeButton.h"

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/RewardedReady.h"
#include "missions/MissionData.h"
#include "missions/MissionLevelEndGold.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(MissionLevelEndFreeButton) {
    t.Field("_goldIcon", &MissionLevelEndFreeButton::_goldIcon)
        .Field("_diamondIcon", &MissionLevelEndFreeButton::_diamondIcon)
        .Field("_RWButton", &MissionLevelEndFreeButton::_RWButton);
    t.Op("ShowRewarded", &MissionLevelEndFreeButton::ShowRewarded);
}

void MissionLevelEndFreeButton::Start() {
    if (platform::Button* b = _RWButton.Get())
        b->onClick.Subscribe(this, &MissionLevelEndFreeButton::ShowRewarded);
    AdControl::OnLoadRewarded.Subscribe(this, &MissionLevelEndFreeButton::RWControl);
    // No ad to show: off. Otherwise the button keeps its scene state.
    if (!RewardedAdReady())
        if (platform::Button* b = _RWButton.Get()) b->SetInteractable(false);
}

void MissionLevelEndFreeButton::OnDisable() {
    AdControl::OnLoadRewarded.Unsubscribe(this, &MissionLevelEndFreeButton::RWControl);
}

void MissionLevelEndFreeButton::RWControl(bool loaded) {
    if (paid_) return;
    if (platform::Button* b = _RWButton.Get()) b->SetInteractable(loaded);
}

void MissionLevelEndFreeButton::ShowRewarded() {
    if (paid_ || !RewardedAdReady()) return;
    // Off before the request, so a second tap cannot ask for another ad while this one is pending.
    if (platform::Button* b = _RWButton.Get()) b->SetInteractable(false);
    // The panel may be gone by the time the ad ends: the answer then pays nothing.
    const platform::Ref<MissionLevelEndFreeButton> self(this);
    AdControl::RequestRewarded(
        [self] {
            if (MissionLevelEndFreeButton* c = self.Get()) c->ClaimRW();
        },
        [self] {
            if (MissionLevelEndFreeButton* c = self.Get()) c->SetAgain();
        });
}

void MissionLevelEndFreeButton::ClaimRW() {
    // Pays once per panel.
    if (paid_) return;
    // Set before the payout; from here on RWControl and SetAgain return early and leave the button
    // off.
    paid_ = true;
    AdControl::OnLoadRewarded.Unsubscribe(this, &MissionLevelEndFreeButton::RWControl);
    if (platform::Button* b = _RWButton.Get()) b->SetInteractable(false);
    // The local pointer keeps the data alive while the mission reference is in use.
    auto data = MissionData::Load();
    const MissionModel& mission = data->GetMissionInfo(data->PlayingLevel());
    if (DiamondManager* d = DiamondManager::Instance()) {
        d->EarnGoldWithBuy(mission.diamond);
        d->SetCoinUIs(_diamondIcon.Get(), MissionLevelEndGold::DiamondIcons(mission.diamond), false,
                      true);
    }
    if (GoldManager* g = GoldManager::Instance()) {
        g->EarnGoldWithBuy(mission.gold);
        g->SetCoinUIs(_goldIcon.Get(), MissionLevelEndGold::GoldIcons(mission.gold), false, true);
    }
}

void MissionLevelEndFreeButton::SetAgain() {
    if (paid_) return;
    // Without another ad ready the button stays off, and a later load event turns it on through
    // RWControl.
    if (platform::Button* b = _RWButton.Get()) b->SetInteractable(RewardedAdReady());
}

/*
 * Turns the stored rank points into the pass panel: completed tiers, progress texts and fill,
 * rows, scroll position and badge. Rows and buttons look this object up through their parents to
 * read rankLevel, and the buttons report claimable rewards through SetNotification, so the badge
 * is the sum of their calls. SetRank and ClaimableCount are static and work from PrefsStore and
 * the data asset, without a panel.
 */
#include "pass/PaidPassControl.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/LevelData.h"
#include "pass/PaidPassBoxControl.h"
#include "pass/PaidPassButton.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Saturating.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"

RAILSHOT_COMPONENT(PaidPassControl) {
    t.Field("_closePanel", &PaidPassControl::_closePanel)
        .Field("passsPanel", &PaidPassControl::passsPanel)
        .Field("_content", &PaidPassControl::_content)
        .Field("_list", &PaidPassControl::_list)
        .Field("_rowTemplate", &PaidPassControl::_rowTemplate)
        .Field("_currentRankText", &PaidPassControl::_currentRankText)
        .Field("_needRankText", &PaidPassControl::_needRankText)
        .Field("_rankLevelText", &PaidPassControl::_rankLevelText)
        .Field("_rankHandler", &PaidPassControl::_rankHandler)
        .Field("_notification", &PaidPassControl::_notification)
        .Field("_notificationText", &PaidPassControl::_notificationText);
    t.Op("ClosePaidPanel", &PaidPassControl::ClosePaidPanel)
        .Op("OpenPaidPanel", &PaidPassControl::OpenPaidPanel)
        .Op("OpenTutorial", &PaidPassControl::OpenTutorial);
}

void PaidPassControl::Awake() {
    // Held for as long as the rows need it: they keep raw pointers into paidPasses. Load never
    // returns null, so the methods below use the data unchecked.
    _data = PaidPassData::Load();
    if (platform::Button* b = _closePanel.Get())
        b->onClick.Subscribe(this, &PaidPassControl::ClosePaidPanel);
}

void PaidPassControl::OnDestroy() {
    if (platform::Button* b = _closePanel.Get())
        b->onClick.Unsubscribe(this, &PaidPassControl::ClosePaidPanel);
}

void PaidPassControl::OnEnable() {
    // The order matters: rows and buttons compare their tier with rankLevel to choose locked or
    // open, and the list is moved to it, so it has to be fresh first.
    SetRankState();
    InstantiateBoxes();
    SetPosition();
}

void PaidPassControl::SetRankState() {
    totalRank = platform::PrefsStore::GetInt(LevelData::kTotalRankKey, 0);
    const PaidPassData::Rank rank = _data->RankFor(totalRank);
    rankLevel = rank.rankLevel;
    currentXp = rank.currentXp;
    // Past the last tier the progress texts use the last one.
    const int tiers = static_cast<int>(_data->paidPasses.size());
    // rankLevel doubles as the index of the tier in progress, because tier numbers start at 1.
    // With three tiers and rankLevel 2 this reads the third tier; with all three completed, index
    // 3 is held at 2. An empty ladder gives 0.
    const int need =
        tiers == 0
            ? 0
            : _data->paidPasses[static_cast<size_t>(std::min(rankLevel, tiers - 1))].needRank;
    if (platform::Text* t = _currentRankText.Get()) t->SetText(std::to_string(currentXp));
    if (platform::Text* t = _needRankText.Get()) t->SetText("/" + std::to_string(need) + " Xp");
    // 20 points of 200 fill a tenth of the bar. A need of 0 shows a full bar instead of dividing
    // by it, and the clamp keeps the bar at full when points pile up past the last tier.
    if (platform::Image* fill = _rankHandler.Get())
        fill->SetFillAmount(need > 0 ? std::clamp(static_cast<float>(currentXp) / need, 0.f, 1.f)
                                     : 1.f);
    if (platform::Text* t = _rankLevelText.Get()) t->SetText(std::to_string(rankLevel));
}

void PaidPassControl::InstantiateBoxes() {
    platform::RectTransform* content = _content.Get();
    if (!content) return;
    // Rows the content lacks are made from the row template, so every tier has its row.
    const size_t tiers = _data->paidPasses.size();
    // The loop stops when Instantiate gives nothing, as the child count would then not grow and
    // the loop would not end.
    if (const platform::TemplateAsset* row = _rowTemplate.Get())
        while (content->transform().ChildCount() < tiers)
            if (!GetWorld()->Instantiate(*row, content->GetObject())) break;
    // The badge is counted again at every set-up: each reached, unclaimed reward adds one.
    _isNotificationCount = 0;
    // A delta of 0 redraws the badge, so it hides even if no reward below adds to it.
    SetNotification(0);
    for (size_t i = 0; i < content->transform().ChildCount(); ++i) {
        auto* box =
            content->transform().GetChild(i)->GetObject()->GetComponent<PaidPassBoxControl>();
        // Rows beyond the ladder get null: with 12 rows and 10 tiers, the last two hide their
        // buttons.
        if (box) box->SetButtons(i < tiers ? &_data->paidPasses[i] : nullptr);
    }
    if (platform::Carousel* list = _list.Get()) list->StartAutoArranging();
}

void PaidPassControl::SetPosition() {
    platform::Carousel* list = _list.Get();
    if (!list || !GetObject()->ActiveInHierarchy()) return;
    StartRoutine(PositionWhenLaidOut());
}

platform::Routine PaidPassControl::PositionWhenLaidOut() {
    // The list lays its rows out at its start, which comes after this frame's enabling: until
    // it has rows, try again a little later.
    co_await platform::NextFrame();
    // Up to 50 tries 0.1 seconds apart, about 5 seconds in all; after that the list stays where it
    // is. The references are fetched again at each try, as they may be gone after a wait.
    for (int tries = 0; tries < 50; ++tries) {
        platform::Carousel* list = _list.Get();
        if (!list) co_return;
        const int rows = list->VisibleCount();
        if (rows > 0) {
            if (platform::RectTransform* content = _content.Get()) max = content->sizeDelta.y;
            platform::Log::Debug("Max : " + std::to_string(rows));
            // rankLevel 2 brings up the third row, the tier in progress; with every tier completed
            // the last row is used.
            list->JumpTo(std::clamp(rankLevel, 0, rows - 1));
            co_return;
        }
        co_await platform::WaitRealtime(0.1f);
    }
}

void PaidPassControl::ClosePaidPanel() {
    EventManager::OnButtonClick.Raise();
    if (platform::Object* p = passsPanel.Get()) p->SetActive(false);
}

void PaidPassControl::OpenPaidPanel() {
    EventManager::OnButtonClick.Raise();
    if (platform::Object* p = passsPanel.Get()) p->SetActive(true);
}

void PaidPassControl::SetNotification(int delta) {
    _isNotificationCount = std::max(0, platform::SaturatingAdd(_isNotificationCount, delta));
    if (platform::Object* badge = _notification.Get()) badge->SetActive(_isNotificationCount > 0);
    if (platform::Text* t = _notificationText.Get())
        t->SetText(std::to_string(_isNotificationCount));
}

void PaidPassControl::SetRank(int rank) {
    // Changes the stored points alone: a panel already showing keeps its old rank until
    // SetRankState runs again.
    platform::PrefsStore::SetInt(
        LevelData::kTotalRankKey,
        platform::SaturatingAdd(platform::PrefsStore::GetInt(LevelData::kTotalRankKey, 0), rank));
}

int PaidPassControl::ClaimableCount() {
    const auto data = PaidPassData::Load();
    const int reached =
        data->RankFor(platform::PrefsStore::GetInt(LevelData::kTotalRankKey, 0)).rankLevel;
    int count = 0;
    // Index i is reached when i < rankLevel, the same rule as the row lock, where the tier's
    // number is i + 1.
    for (int i = 0; i < reached && i < static_cast<int>(data->paidPasses.size()); ++i)
        for (const PaidPassModel& m : data->paidPasses[static_cast<size_t>(i)].passModels)
            if (!m.IsClaimed()) ++count;
    return count;
}

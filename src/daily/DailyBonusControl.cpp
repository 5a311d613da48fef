/*
 * Runs a 24-hour claim timer whose state lives in one preferences key: while a wait runs, the key
 * holds the claim time, and once it is over the key is deleted. Enabling the component reads the
 * key and starts a per-frame routine that recalculates the time left, redraws the countdown and
 * then updates the button. That order matters, because the button step is also what ends the wait.
 * A derived class pays the bonus in TakeBonus and can use StartClaim to begin the next wait.
 */
#include "daily/DailyBonusControl.h"

#include <cstdio>

#include "platform/outside/DeviceClock.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"

using platform::DeviceClock;
using platform::PrefsStore;

RAILSHOT_COMPONENT(DailyBonusControl) {
    t.Field("hasKey", &DailyBonusControl::hasKey)
        .Field("countdownText", &DailyBonusControl::countdownText)
        .Field("_amountText", &DailyBonusControl::_amountText)
        .Field("_notification", &DailyBonusControl::_notification)
        .Field("_addButton", &DailyBonusControl::_addButton);
    t.Op("TakeBonus", &DailyBonusControl::TakeBonus).Op("WatchAd", &DailyBonusControl::WatchAd);
}

// Hours are not wrapped at 24: 90061 seconds gives "25:01:01". Negative input reads as 00:00:00.
std::string DailyBonusControl::CountdownText(int64_t secondsLeft) {
    if (secondsLeft < 0) secondsLeft = 0;
    char buf[32];
    std::snprintf(
        buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(secondsLeft / 3600),
        static_cast<long long>(secondsLeft / 60 % 60), static_cast<long long>(secondsLeft % 60));
    return buf;
}

bool DailyBonusControl::IsClaimableNow() const {
    if (hasKey.empty() || !PrefsStore::HasKey(hasKey)) return true;
    int64_t at = 0;
    if (!DeviceClock::ParseIso8601(PrefsStore::GetString(hasKey), &at)) return true;
    // The wait ends exactly on the 24-hour mark: a claim at 10:00:00 is open again at 10:00:00 the
    // next day, when the difference is 0.
    return at + kWaitSeconds - DeviceClock::UtcNowSeconds() <= 0;
}

void DailyBonusControl::Awake() {
    if (platform::Button* b = _addButton.Get())
        b->onClick.Subscribe(this, &DailyBonusControl::TakeBonus);
}

void DailyBonusControl::OnEnable() {
    InitValues();
}

void DailyBonusControl::InitValues() {
    StartTimeCounter();
    SetUIInfo();
}

bool DailyBonusControl::ReadStoredClaim() {
    const std::string stored = PrefsStore::GetString(hasKey);
    int64_t at = 0;
    if (DeviceClock::ParseIso8601(stored, &at)) {
        lastClaimTime = at;
        return true;
    }
    platform::Log::Warning("daily bonus: the claim time under " + hasKey + " (\"" +
                           stored.substr(0, 40) + "\") is unreadable; the bonus can be claimed");
    // Dropping the key and zeroing the time left makes the next CheckAdButtonVisibility take its
    // claimable branch.
    DeleteKey();
    timeToNextClaim = 0;
    return false;
}

void DailyBonusControl::StartTimeCounter() {
    // The order of the tests matters: ReadStoredClaim runs only when a key exists, so a timer
    // without a claim logs no warning.
    if (hasKey.empty() || !PrefsStore::HasKey(hasKey) || !ReadStoredClaim()) {
        CheckAdButtonVisibility();
        return;
    }
    CalculateTimeToNextClaim();
    UpdateCountdownText();
    CheckAdButtonVisibility();
    // The handle keeps a second routine from starting beside a running one, and an inactive or
    // disabled component starts none.
    if (!refresh_ && GetObject()->ActiveInHierarchy() && Enabled())
        refresh_ = StartRoutine(UpdateTime());
}

bool DailyBonusControl::ControlBonus() {
    if (!hasKey.empty() && PrefsStore::HasKey(hasKey) && ReadStoredClaim()) {
        CalculateTimeToNextClaim();
        UpdateCountdownText();
    }
    CheckAdButtonVisibility();
    const platform::Button* b = _addButton.Get();
    // With a button, its state decides, so a derived ButtonUnlocked that returns false also hides
    // the badge. Without one, only the timer counts.
    const bool claimable = b ? b->IsInteractable() : !Waiting();
    if (platform::Object* badge = _notification.Get()) badge->SetActive(claimable);
    return claimable;
}

void DailyBonusControl::OnDisable() {
    if (refresh_) StopRoutine(refresh_);
    // Clearing the handle lets the next enable start the routine again.
    refresh_ = {};
    if (!hasKey.empty() && PrefsStore::HasKey(hasKey)) SaveLastClaimTime();
}

// Relies on timeToNextClaim as last calculated; it does not read the clock itself.
bool DailyBonusControl::Waiting() {
    return !hasKey.empty() && PrefsStore::HasKey(hasKey) && timeToNextClaim > 0;
}

void DailyBonusControl::CheckAdButtonVisibility() {
    platform::Button* b = _addButton.Get();
    // Locked first, so the button stays locked unless the branch below finds the wait over.
    if (b) b->SetInteractable(false);
    if (timeToNextClaim <= 0 || hasKey.empty() || !PrefsStore::HasKey(hasKey)) {
        // Ends the wait for good: without the key, later checks find the bonus claimable whatever
        // the clock says.
        DeleteKey();
        SetText();
        if (b) b->SetInteractable(ButtonUnlocked());
    }
}

void DailyBonusControl::CheckRewardedLoaded(bool) {
    CheckAdButtonVisibility();
}

platform::Routine DailyBonusControl::UpdateTime() {
    for (;;) {
        co_await platform::NextFrame();
        // Tested after the pause, since the component may have been disabled during it.
        if (!Enabled()) break;
        if (hasKey.empty() || !PrefsStore::HasKey(hasKey)) continue;
        CalculateTimeToNextClaim();
        UpdateCountdownText();
        CheckAdButtonVisibility();
    }
    // Marks the routine as finished, so that StartTimeCounter or StartClaim can start a new one.
    refresh_ = {};
}

void DailyBonusControl::SetUIInfo() {
    if (platform::Text* t = _amountText.Get()) t->SetText(std::to_string(_amount));
}

void DailyBonusControl::CalculateTimeToNextClaim() {
    nextClaimTime = lastClaimTime + kWaitSeconds;
    timeToNextClaim = nextClaimTime - DeviceClock::UtcNowSeconds();
    if (timeToNextClaim <= 0) {
        // On expiry the stored time becomes now, but timeToNextClaim stays at 0 or below. The
        // CheckAdButtonVisibility call that follows sees this and deletes the key; without that
        // call, the new time would start another full wait.
        lastClaimTime = DeviceClock::UtcNowSeconds();
        SaveLastClaimTime();
    }
}

void DailyBonusControl::UpdateCountdownText() {
    // The whole seconds still to wait after the one running now: a fresh claim reads
    // 23:59:59, the last second 00:00:00.
    if (platform::Text* t = countdownText.Get()) t->SetText(CountdownText(timeToNextClaim - 1));
}

void DailyBonusControl::DeleteKey() {
    if (!hasKey.empty()) PrefsStore::DeleteKey(hasKey);
}

void DailyBonusControl::SaveLastClaimTime() {
    if (hasKey.empty()) return;
    PrefsStore::SetString(hasKey, DeviceClock::FormatIso8601(lastClaimTime));
    PrefsStore::Save();
}

void DailyBonusControl::SetText() {
    if (platform::Text* t = countdownText.Get()) t->SetText(kClaimText);
}

bool DailyBonusControl::StartClaim() {
    // Refuses before anything is stored, so a repeated call cannot push the running wait further
    // out.
    if (Waiting()) return false;
    lastClaimTime = DeviceClock::UtcNowSeconds();
    SaveLastClaimTime();
    // Needs the new lastClaimTime: it gives about 86400 seconds, which the countdown shows as
    // 23:59:59.
    CalculateTimeToNextClaim();
    UpdateCountdownText();
    if (platform::Button* b = _addButton.Get()) b->SetInteractable(false);
    if (!refresh_ && GetObject()->ActiveInHierarchy() && Enabled())
        refresh_ = StartRoutine(UpdateTime());
    return true;
}

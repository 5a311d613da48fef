#pragma once
// A daily bonus button with its countdown. After a claim the button locks for 24 hours from
// the moment of the claim and shows the time left; then it reads "领取" and unlocks. The
// claim time is stored under `hasKey` as ISO 8601 in UTC ("2026-12-25T10:00:00Z") while the
// wait runs; the key is deleted when the bonus can be claimed again, so a fresh install
// starts claimable. The wait runs on the device clock, so it also runs while the game is
// closed; a clock set back keeps it waiting until 24 hours after the stored claim.
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class DailyBonusControl : public platform::Component {
public:
    // Scene data.
    std::string hasKey;  // the preferences key of the last claim time, one per timer
    platform::Ref<platform::Text> countdownText;
    platform::Ref<platform::Text> _amountText;
    platform::Ref<platform::Object> _notification;  // shown while the bonus can be claimed
    platform::Ref<platform::Button> _addButton;

    // Seconds since 1970 (UTC).
    int64_t nextClaimTime = 0;
    int64_t lastClaimTime = 0;
    int64_t timeToNextClaim = 0;  // seconds
    int _amount = 0;

    // Pays and starts the wait again.
    virtual void TakeBonus() = 0;
    void Awake() override;
    void OnEnable() override;
    virtual void InitValues();
    virtual void StartTimeCounter();
    // Refreshes the timer and tells whether the bonus can be claimed now (the button is
    // interactable). The menu's badge asks it.
    virtual bool ControlBonus();
    void OnDisable() override;
    virtual void CheckAdButtonVisibility();
    virtual void WatchAd() {}

    void CheckRewardedLoaded(bool loaded);
    platform::Routine UpdateTime();
    void SetUIInfo();
    void CalculateTimeToNextClaim();
    void UpdateCountdownText();
    void DeleteKey();
    void SaveLastClaimTime();
    void SetText();

    // Whether the wait is over (or never began), read from the stored claim alone: nothing is
    // changed (a badge or a look from outside may ask at any time).
    bool IsClaimableNow() const;

    // "23:59:59": the hours (all of them: a clock set back shows the whole wait), minutes and
    // seconds left.
    static std::string CountdownText(int64_t secondsLeft);

    static constexpr int64_t kWaitSeconds = 24 * 60 * 60;
    static constexpr const char* kClaimText = "领取";

protected:
    // True while the wait runs (a claim is stored and its 24 hours are not over).
    bool Waiting();
    // Claims: stores now, shows the full wait and locks the button. False while the wait
    // still runs (nothing is paid twice).
    bool StartClaim();
    virtual bool ButtonUnlocked() const { return true; }

private:
    // Reads the stored claim; an unreadable one is dropped with a log line and the bonus is
    // claimable.
    bool ReadStoredClaim();
    platform::RoutineHandle refresh_;
};

#include "platform/outside/AdsHouseAdView.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/outside/AdsStandIn.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
void Show(const Ref<Button>& b, bool on) {
    if (Button* button = b.Get()) button->GetObject()->SetActive(on);
}
}  // namespace

void AdsHouseAdView::Begin() {
    if (begun_) return;
    begun_ = true;
    timeScaleBefore_ = Time::TimeScale();
    Time::SetTimeScale(0.f);
    AudioMixer* mixer = AudioMixer::Main();
    mutedBefore_ = mixer->Muted();
    mixer->SetMuted(true);
    if (Button* b = skipButton.Get()) b->onClick.Subscribe(this, &AdsHouseAdView::Close);
    if (Button* b = closeButton.Get()) b->onClick.Subscribe(this, &AdsHouseAdView::Close);
    if (Button* b = installButton.Get()) b->onClick.Subscribe(this, &AdsHouseAdView::Click);
    Show(closeButton, false);
    if (Object* badge = rewardBadge.Get()) badge->SetActive(false);
    Refresh();
}

void AdsHouseAdView::Update() {
    if (!begun_ || closed_) return;
    // The game may resume itself while the ad is up (a reward that closes a paused offer):
    // that is the time scale it gets back at the close, and it stays still until then.
    if (Time::TimeScale() != 0.f) {
        timeScaleBefore_ = Time::TimeScale();
        Time::SetTimeScale(0.f);
    }
    elapsed_ += Time::UnscaledDeltaTime();
    if (!rewarded_ && elapsed_ >= seconds) {
        rewarded_ = true;
        Show(skipButton, false);
        Show(closeButton, true);
        if (Object* badge = rewardBadge.Get()) badge->SetActive(true);
        if (AdsStandIn* ads = AdsStandIn::Of(GetWorld())) ads->OnAdRewarded(adUnitId);
    }
    Refresh();
    if (autoClose) {
        const bool early = closeAfterSeconds >= 0.f && closeAfterSeconds < seconds;
        if ((early && elapsed_ >= closeAfterSeconds) || (!early && rewarded_)) Close();
    }
}

void AdsHouseAdView::Refresh() {
    if (Text* t = countdownText.Get()) {
        const int left = static_cast<int>(std::ceil(std::max(0.f, seconds - elapsed_)));
        t->SetText(rewarded_ ? "<b>Thanks for watching!</b>"
                             : "<b>Reward in " + std::to_string(left) + "</b>");
    }
    if (Image* fill = progressFill.Get())
        fill->SetFillAmount(seconds > 0.f ? elapsed_ / seconds : 1.f);
}

void AdsHouseAdView::Close() {
    if (closed_) return;
    closed_ = true;
    Restore();
    if (AdsStandIn* ads = AdsStandIn::Of(GetWorld())) ads->OnAdClosed(adUnitId);
    Destroy(GetObject());
}

void AdsHouseAdView::Click() {
    if (closed_) return;
    if (AdsStandIn* ads = AdsStandIn::Of(GetWorld())) ads->OnAdClicked(adUnitId);
}

void AdsHouseAdView::Restore() {
    if (!begun_ || restored_) return;
    restored_ = true;
    // Put back what the ad found: a game that was already paused stays paused.
    Time::SetTimeScale(timeScaleBefore_);
    AudioMixer::Main()->SetMuted(mutedBefore_);
}

void AdsHouseAdView::OnDestroy() {
    // Taken away without being closed (the world ends): the game still gets its time and
    // sound back, and the service hears that the ad is gone.
    if (closed_) return;
    closed_ = true;
    Restore();
    if (AdsStandIn* ads = GetWorld() ? GetWorld()->FindSystem<AdsStandIn>() : nullptr)
        ads->OnAdClosed(adUnitId);
}

RAILSHOT_COMPONENT(AdsHouseAdView) {
    t.Field("countdownText", &AdsHouseAdView::countdownText)
        .Field("progressFill", &AdsHouseAdView::progressFill)
        .Field("skipButton", &AdsHouseAdView::skipButton)
        .Field("closeButton", &AdsHouseAdView::closeButton)
        .Field("installButton", &AdsHouseAdView::installButton)
        .Field("rewardBadge", &AdsHouseAdView::rewardBadge);
    t.Op("Close", &AdsHouseAdView::Close).Op("Click", &AdsHouseAdView::Click);
}

}  // namespace platform

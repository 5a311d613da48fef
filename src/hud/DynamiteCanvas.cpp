/*
 * Adds points to a stored dynamite progress, plays the gain on a bar and then leads to the next
 * level. OpenPanel either starts the Fill routine or, on a hidden canvas, saves the points and
 * loads at once. Fill ends by showing the next button, whose press goes through NextLevel to
 * OpenLevel. The stored number is the one source of truth: the bar, the label and IsCompleted
 * derive from it.
 */
#include "hud/DynamiteCanvas.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/GameManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/Math.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"
#include "platform/tween/Tweens.h"

int DynamiteCanvas::CompletedDynamite() {
    return platform::PrefsStore::GetInt(kProgressKey, 0);
}

void DynamiteCanvas::SetCompletedDynamite(int value) {
    platform::PrefsStore::SetInt(kProgressKey, value);
}

std::string DynamiteCanvas::PercentLabel(float value) {
    return "%" + std::to_string(platform::math::RoundToInt(std::min(value, 100.f)));
}

void DynamiteCanvas::Awake() {
    // Only the instance accepted as the singleton wires the button. The button then stays hidden
    // until Fill is over, so the level cannot be left by it halfway through.
    if (!AwakeSingleton()) return;
    if (platform::Button* next = _nextButton.Get()) {
        next->onClick.Subscribe(this, &DynamiteCanvas::NextLevel);
        next->GetObject()->SetActive(false);
    }
    if (platform::Text* label = textPercent.Get())
        label->SetText(PercentLabel(static_cast<float>(CompletedDynamite())));
}

void DynamiteCanvas::OpenPanel() {
    if (!GetObject()->ActiveInHierarchy()) {
        // The fill cannot play on a hidden canvas; the progress still counts and play goes on.
        platform::Log::Warning("DynamiteCanvas: hidden, so the next level loads at once");
        // Summed in 64 bits and capped before the cast, because a large stored value plus _percent
        // could overflow an int.
        const int64_t next = static_cast<int64_t>(CompletedDynamite()) + _percent;
        SetCompletedDynamite(
            static_cast<int>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max())));
        OpenLevel();
        return;
    }
    StartRoutine(Fill());
}

platform::Routine DynamiteCanvas::Fill() {
    const int stored = CompletedDynamite();
    // Progress stored past 100 still gives a full bar: 120 becomes 1.
    const float fill = std::clamp(static_cast<float>(stored) / 100.f, 0.f, 1.f);
    if (platform::Image* bar = _handler.Get()) bar->SetFillAmount(fill);
    const int next = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(stored) + _percent,
                                                          0, std::numeric_limits<int32_t>::max()));
    // Saved before the first wait, so the points count even if the routine never reaches its end.
    // The old value lives on in fill as the animation's start.
    SetCompletedDynamite(next);
    if (platform::Object* panel = _panel.Get()) panel->SetActive(true);
    co_await platform::WaitRealtime(_waitStartFillTime);
    platform::Ref<DynamiteCanvas> self(this);
    // The bar is full at 100: the points past it count but are not shown.
    const float shown = std::min(static_cast<float>(next), 100.f);
    // With 80 stored and 40 added, 120 is saved while the bar and label run from 80 to 100. From
    // 40 they run to 80, and the unlocked text below is not set. The callback looks the canvas up
    // through self at each step and does nothing once it is gone.
    platform::Tween tween =
        platform::Tweens::Value(this, fill * 100.f, shown, _fillAmountTime, [self](float value) {
            DynamiteCanvas* canvas = self.Get();
            if (!canvas) return;
            if (platform::Image* bar = canvas->_handler.Get()) bar->SetFillAmount(value / 100.f);
            if (platform::Text* label = canvas->textPercent.Get())
                label->SetText(PercentLabel(value));
        });
    co_await platform::Tweens::WaitForCompletion(tween);
    if (next >= 100)
        if (platform::Text* info = textInfo.Get()) info->SetText(kUnlockedText);
    if (platform::Button* button = _nextButton.Get()) button->GetObject()->SetActive(true);
}

void DynamiteCanvas::NextLevel() {
    OpenLevel();
}

void DynamiteCanvas::OpenLevel() {
    platform::Log::Info("next Level : 4");
    // Disabled before the load is requested, so a second press cannot ask for another level.
    if (platform::Button* button = _nextButton.Get()) button->SetInteractable(false);
    if (GameManager* gm = GameManager::instance.Get()) gm->LoadLevel();
}

RAILSHOT_COMPONENT(DynamiteCanvas) {
    t.Base<SingletonBase>();
    t.Field("_panel", &DynamiteCanvas::_panel)
        .Field("_percent", &DynamiteCanvas::_percent)
        .Field("_waitStartFillTime", &DynamiteCanvas::_waitStartFillTime)
        .Field("_fillAmountTime", &DynamiteCanvas::_fillAmountTime)
        .Field("_nextButton", &DynamiteCanvas::_nextButton)
        .Field("_handler", &DynamiteCanvas::_handler)
        .Field("textPercent", &DynamiteCanvas::textPercent)
        .Field("textInfo", &DynamiteCanvas::textInfo);
    t.Op("OpenPanel", &DynamiteCanvas::OpenPanel)
        .Op("NextLevel", &DynamiteCanvas::NextLevel)
        .Op("OpenLevel", &DynamiteCanvas::OpenLevel);
}

#pragma once
// The dynamite unlock progress panel, shown between levels until dynamite is unlocked. Each
// showing adds `_percent` points to the stored progress ("CompletedDynamiteCanvas", percent),
// fills the bar from the old value to the new one and then offers the next level. At 100 or
// more dynamite is unlocked and the panel is no longer shown. The bar and its number stop at
// 100 (the stored progress may go past it) and the panel then says dynamite is unlocked.
#include "core/Singleton.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class DynamiteCanvas : public Singleton<DynamiteCanvas> {
public:
    // Scene data.
    platform::Ref<platform::Object> _panel;
    int _percent = 40;                // progress points added per showing
    float _waitStartFillTime = 0.5f;  // real seconds before the bar starts to fill
    float _fillAmountTime = 1.f;      // seconds the fill takes
    platform::Ref<platform::Button> _nextButton;
    platform::Ref<platform::Image> _handler;  // the bar (a filled image)
    platform::Ref<platform::Text> textPercent;
    platform::Ref<platform::Text> textInfo;  // "Unlocks at 100%", then kUnlockedText

    static constexpr const char* kUnlockedText = "<b>Dynamite unlocked!</b>";

    static constexpr const char* kProgressKey = "CompletedDynamiteCanvas";

    // The stored progress in percent (0 on a fresh install); usable without a panel.
    static int CompletedDynamite();
    static void SetCompletedDynamite(int value);
    // Dynamite is unlocked: the progress reached 100.
    static bool IsCompleted() { return CompletedDynamite() >= 100; }

    void Awake() override;

    // Adds `_percent` to the progress and shows the panel filling up to it; the next button
    // appears when the fill is over. The caller leaves the level load to this panel.
    void OpenPanel();
    // The next button: loads the next level.
    void NextLevel();
    void OpenLevel();

    // "%" and the value rounded to the nearest integer (halves to even), 100 at most: "%40".
    static std::string PercentLabel(float value);

private:
    platform::Routine Fill();
};

// The dynamite unlock progress between levels.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "hud/LevelEndPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using platform::Object;

namespace {

// Runs the unlock progress on a hand-built canvas that adds 40 for each level end, starting from a
// stored 0. LevelEnd() presses next on a new win panel, then steps the world until the progress
// panel's own next button appears, and returns the labels seen on the way. The stored percentage
// is read through DynamiteCanvas's static functions and carries over from one level end to the
// next within a test. A test that calls LevelEnd() again must first hide that next button.
struct ProgressPanel {
    HudFixture f{0};
    DynamiteCanvas* canvas = nullptr;
    Object* panel = nullptr;
    platform::Image* bar = nullptr;
    platform::Text* label = nullptr;
    platform::Text* info = nullptr;
    platform::Button* next = nullptr;
    int levelEnds = 0;

    ProgressPanel() {
        Object* root = f.w.Create("DynamiteCanvas");
        // Kept inactive while the fields are filled, so that the canvas finds them set when it
        // wakes.
        root->SetActive(false);
        canvas = root->AddComponent<DynamiteCanvas>();
        canvas->_percent = 40;
        // The wait and the fill take 1.5 seconds together, and the 120 steps in LevelEnd() must
        // outlast them.
        canvas->_waitStartFillTime = 0.5f;
        canvas->_fillAmountTime = 1.f;
        canvas->_panel = panel = f.Hidden("Panel", root);
        canvas->_handler = bar = f.w.Make<platform::Image>("Bar", panel);
        canvas->textPercent = label = f.w.Make<platform::Text>("Percent", panel);
        canvas->textInfo = info = f.w.Make<platform::Text>("Body", panel);
        info->SetText("Unlocks at 100%");
        canvas->_nextButton = next = f.w.Make<platform::Button>("Next", panel);
        root->SetActive(true);
        f.w.Step();
    }
    // A level's win panel (every level scene has its own), shown at the level's end.
    LevelEndPanel* WinPanel() {
        // The running number gives each panel its own name: WinPanel1, WinPanel2 and so on.
        Object* o = f.Hidden(("WinPanel" + std::to_string(++levelEnds)).c_str(), nullptr);
        auto* panel = o->AddComponent<LevelEndPanel>();
        // Switching the panel on is what announces the finished level, so a recorder has to exist
        // before this call.
        o->SetActive(true);
        return panel;
    }
    // One level end: the win panel's next button, then the fill, then the panel's own next.
    std::vector<std::string> LevelEnd() {
        platform::PrefsStore::SetInt("PlayedCinematicLevel", 1);
        WinPanel()->NextLevel();
        // The first label is taken before any step, so front() is the value the fill starts from.
        std::vector<std::string> labels{label->text};
        // A next button left showing from an earlier round would end this loop before its first
        // step.
        for (int i = 0; i < 120 && !next->GetObject()->ActiveSelf(); ++i) {
            f.w.Step();
            // Repeats are skipped, so the size of the list tells how many different values were
            // shown.
            if (labels.back() != label->text) labels.push_back(label->text);
        }
        return labels;
    }
};

}  // namespace

TEST(DynamiteProgress, ThreeLevelEndsAtFortyPercentUnlockDynamite) {
    ProgressPanel p;
    EXPECT_EQ(p.label->text, "%0");
    EXPECT_FALSE(p.next->GetObject()->ActiveSelf());
    // The third fill stores 120 but stops at a full bar and "%100", and says so.
    struct End {
        int from, to;
        const char* last;
        const char* info;
    } ends[] = {{0, 40, "%40", "Unlocks at 100%"},
                {40, 80, "%80", "Unlocks at 100%"},
                {80, 120, "%100", DynamiteCanvas::kUnlockedText}};
    for (const End& e : ends) {
        auto labels = p.LevelEnd();
        EXPECT_TRUE(p.panel->ActiveSelf());
        EXPECT_EQ(DynamiteCanvas::CompletedDynamite(), e.to);
        EXPECT_EQ(labels.front(), "%" + std::to_string(e.from));
        EXPECT_EQ(labels.back(), e.last);
        // The percent sign comes first in the label, so it is cut off before the number is read.
        for (const std::string& l : labels) EXPECT_LE(std::stoi(l.substr(1)), 100) << l;
        EXPECT_GT(labels.size(), 5u);  // it counts up, not jumps
        // The third round gives 120 / 100 = 1.2, which the bar holds at 1.
        EXPECT_NEAR(p.bar->fillAmount, std::min(1.f, e.to / 100.f), 1e-5f);
        EXPECT_EQ(p.info->text, e.info);
        EXPECT_TRUE(p.next->GetObject()->ActiveSelf());
        p.panel->SetActive(false);
        p.next->GetObject()->SetActive(false);
    }
    EXPECT_TRUE(DynamiteCanvas::IsCompleted());
    EXPECT_TRUE(UIManager::DynamiteUnlocked());
    // From then on the win panel goes straight to the next level.
    p.LevelEnd();
    EXPECT_FALSE(p.panel->ActiveSelf());
    // Another 40 would have made 160, so nothing more is added once dynamite is unlocked.
    EXPECT_EQ(DynamiteCanvas::CompletedDynamite(), 120);
}

TEST(DynamiteProgress, TheFillWaitsRealTimeBeforeItStarts) {
    ProgressPanel p;
    p.WinPanel()->NextLevel();
    EXPECT_TRUE(p.panel->ActiveSelf());
    EXPECT_EQ(p.bar->fillAmount, 0.f);
    platform::Time::SetTimeScale(0.f);
    p.f.w.Advance(0.45f);
    EXPECT_EQ(p.label->text, "%0");
    platform::Time::SetTimeScale(1.f);
    // Adds up to 0.75 seconds of real time, past the 0.5 second wait. In game time only these 0.3
    // seconds would count, and the label would still read %0.
    p.f.w.Advance(0.3f);
    EXPECT_NE(p.label->text, "%0");
}

TEST(DynamiteProgress, TheLabelRoundsHalvesToEvenAndStopsAtAHundred) {
    struct Case {
        float value;
        const char* label;
    };
    // The halves 40.5 and 41.5 go to 40 and 42, each to its even neighbour, while 119.6 would
    // round to 120 and is held at 100.
    for (const Case& c : {Case{0.f, "%0"}, Case{40.4f, "%40"}, Case{40.5f, "%40"},
                          Case{41.5f, "%42"}, Case{99.5f, "%100"}, Case{119.6f, "%100"}})
        EXPECT_EQ(DynamiteCanvas::PercentLabel(c.value), c.label) << c.value;
}

TEST(DynamiteProgress, TheNextButtonLoadsTheLevelOnce) {
    ProgressPanel p;
    p.LevelEnd();
    p.next->onClick.Invoke();
    // The button shuts itself off on the first press, which keeps a second one from loading again.
    EXPECT_FALSE(p.next->interactable);
    EXPECT_TRUE(p.f.w.Logged("next Level : 4"));
}

TEST(LevelEnd, TheWinPanelCompletesTheLevelOnceHoweverOftenItIsPressed) {
    ProgressPanel p;
    platform::PrefsStore::SetInt("PlayedCinematicLevel", 1);
    test::BusRecorder bus;
    LevelEndPanel* win = p.WinPanel();
    EXPECT_EQ(bus.Count("OnFinishLevel"), 1);
    win->NextLevel();
    win->NextLevel();
    // The second press must change nothing: the level count stays at 1 and the progress below at
    // 40 rather than 80.
    EXPECT_EQ(platform::PrefsStore::GetInt("LastLevel"), 1);
    EXPECT_EQ(DynamiteCanvas::CompletedDynamite(), 40);
}

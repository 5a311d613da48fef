/*
 * Drives toggles, sliders and filled images through simulated touches and direct calls, and checks
 * both the resulting state and which listeners were told. Touch tests build their widgets under a
 * canvas and step the world, so that input and start-up logic run before anything is checked. The
 * toggle tests share the Tabs helper, while the slider and image tests set fields directly and
 * compare numbers that follow from the widget's rect.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/UiTest.h"

namespace {

using namespace platform;

// Three toggles in one group, centred at x 200, 500 and 800. The listeners hold a pointer to this
// struct, so it must not be moved or copied once built.
struct Tabs {
    test::TestWorld w;
    ToggleGroup* group;
    std::vector<Toggle*> tabs;
    std::vector<std::string> heard;  // "name=on|off" in the order told
    explicit Tabs(bool allowSwitchOff) {
        Object* root = test::AddCanvas(w)->GetObject();
        group = w.Make<ToggleGroup>("Group", root);
        group->allowSwitchOff = allowSwitchOff;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Tab" + std::to_string(i);
            Object* o = test::AddRect(w, root, name, {200.f + 300.f * static_cast<float>(i), 300},
                                      {200, 100})
                            ->GetObject();
            o->AddComponent<Image>();
            // The toggle's graphic: active while the toggle is on and inactive while it is off.
            Object* check = w.Create("Check", o);
            auto* t = o->AddComponent<Toggle>();
            t->graphic = check;
            t->SetGroup(group);
            // The name is captured by value because the local one is gone after each pass of the
            // loop.
            t->onValueChanged.Listen(
                [this, name](bool on) { heard.push_back(name + (on ? "=on" : "=off")); });
            tabs.push_back(t);
        }
        // The group settles its starting state in this step, so it comes after all three tabs have
        // joined.
        w.Step();
    }
    // Uses the same x formula as the constructor; change both together.
    void Click(int i) { w.Tap(200.f + 300.f * static_cast<float>(i), 300); }
    std::vector<bool> State() const {
        std::vector<bool> s;
        for (auto* t : tabs) s.push_back(t->isOn);
        return s;
    }
};

TEST(UiToggleGroup, OneTabIsOnAndTurningAnotherOnTurnsItOff) {
    Tabs t(false);
    // None was on: the group starts with the first one.
    EXPECT_EQ(t.State(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(t.tabs[0]->graphic->ActiveSelf());
    EXPECT_FALSE(t.tabs[1]->graphic->ActiveSelf());
    // Drops anything told during start-up, so that only the click below is recorded.
    t.heard.clear();

    t.Click(1);
    EXPECT_EQ(t.State(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(t.heard, (std::vector<std::string>{"Tab0=off", "Tab1=on"}));  // the old one first
    EXPECT_FALSE(t.tabs[0]->graphic->ActiveSelf());
    EXPECT_TRUE(t.tabs[1]->graphic->ActiveSelf());

    t.heard.clear();
    t.Click(1);  // the tab that is on cannot be switched off: nothing changes, nobody is told
    EXPECT_EQ(t.State(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(t.heard.empty());

    t.tabs[2]->SetIsOn(true);  // from code, under the same rules
    EXPECT_EQ(t.State(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(t.heard, (std::vector<std::string>{"Tab1=off", "Tab2=on"}));

    t.heard.clear();
    // The group's rule still holds without notice: Tab2 goes off as Tab0 comes on, and neither
    // listener hears of it.
    t.tabs[0]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(t.State(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(t.heard.empty());
}

TEST(UiToggleGroup, SwitchingOffWhenAllowedAndTogglesOutsideAGroup) {
    Tabs t(true);
    EXPECT_EQ(t.State(), (std::vector<bool>{false, false, false}));  // may all be off
    t.Click(2);
    t.Click(2);
    EXPECT_EQ(t.State(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(t.heard, (std::vector<std::string>{"Tab2=on", "Tab2=off"}));

    // Out of the group a toggle simply flips; a disabled one leaves its group.
    t.tabs[0]->SetGroup(nullptr);
    // Tab0 no longer belongs to the group, so turning Tab1 on leaves it alone and both stay on.
    t.tabs[0]->SetIsOn(true);
    t.tabs[1]->SetIsOn(true);
    EXPECT_EQ(t.State(), (std::vector<bool>{true, true, false}));
    // Once disabled, Tab1 is neither turned off when Tab2 comes on nor listed among the group's
    // active toggles, although its own isOn stays true.
    t.tabs[1]->SetEnabled(false);
    t.tabs[2]->SetIsOn(true);
    EXPECT_TRUE(t.tabs[1]->isOn);
    EXPECT_EQ(t.group->ActiveToggles(), std::vector<Toggle*>{t.tabs[2]});
}

TEST(UiToggleGroup, ExtraTogglesOnAtStartAreTurnedOff) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    auto* group = w.Make<ToggleGroup>("Group", root);
    std::vector<Toggle*> ts;
    for (int i = 0; i < 3; ++i) {
        auto* t = test::AddWidget<Toggle>(w, root, "T" + std::to_string(i), {100, 100}, {10, 10});
        // T1 and T2 both start on, which breaks the group's rule until the first step. Only the
        // number left on is checked, not which one.
        t->isOn = i > 0;
        t->SetGroup(group);
        ts.push_back(t);
    }
    w.Step();
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(UiSlider, ValuesAreClampedAndRounded) {
    struct Case {
        float min, max;
        bool whole;
        float in, out;
    };
    // Halves round to the even number: 3.5 gives 4 but 2.5 gives 2. Limits given backwards, as 10
    // and 0, clamp like 0 to 10, and NAN becomes the minimum. With 0.2 to 0.7, 0.9 would round to
    // 1, so the result is held at 0.7.
    const Case cases[] = {
        {0, 10, false, -5, 0},   {0, 10, false, 15, 10},         {0, 10, false, 3.3f, 3.3f},
        {0, 10, true, 3.5f, 4},  {0, 10, true, 2.5f, 2},         {0, 10, true, 2.6f, 3},
        {0, 10, true, 12, 10},   {10, 0, false, 12, 10},         {10, 0, false, -1, 0},
        {0, 10, false, NAN, 0},  {0.2f, 0.7f, true, 0.9f, 0.7f},  // no whole number in range
        {-5, 5, true, -0.5f, 0},
    };
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    auto* s = test::AddWidget<Slider>(w, root, "Slider", {540, 960}, {400, 40});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.in);
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        // One slider serves all cases, so each begins from the same silent set and not from the
        // previous case's result.
        s->SetValueWithoutNotify(5);
        s->SetValue(c.in);
        EXPECT_FLOAT_EQ(s->value, c.out);
    }
}

TEST(UiSlider, PressAndDragSetTheValueAndTheFillFollows) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    auto* s = test::AddWidget<Slider>(w, root, "Slider", {540, 960}, {400, 40});  // x 340..740
    // The fill has no size of its own; its width comes from the anchors the slider moves.
    auto* fill = test::AddRect(w, s->GetObject(), "Fill", {200, 20}, {0, 0});
    s->fillRect = fill;
    s->maxValue = 10;
    std::vector<float> told;
    s->onValueChanged.Listen([&](float v) { told.push_back(v); });
    w.Step();
    w.Down(440, 960);
    w.Step();
    // The press is 100 units into a width of 400, a quarter of the range 0 to 10.
    EXPECT_FLOAT_EQ(s->value, 2.5f);
    w.Move(900, 990);  // past the end, and off the slider: the drag still holds it
    w.Step();
    EXPECT_FLOAT_EQ(s->value, 10.f);
    w.Up();
    w.Step();
    // One call for each change of value, not one for each step the finger is held.
    EXPECT_EQ(told, (std::vector<float>{2.5f, 10.f}));
    EXPECT_EQ(fill->anchorMax.x, 1.f);

    s->SetValue(10);  // unchanged: nobody is told
    EXPECT_EQ(told.size(), 2u);
    s->SetValue(4);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.4f);
    // 0.4 of the slider's 400 units.
    EXPECT_FLOAT_EQ(fill->ScreenRect().Width(), 160.f);

    s->interactable = false;
    // This tap would set 9 if the slider still took input.
    w.Tap(700, 960);
    EXPECT_FLOAT_EQ(s->value, 4.f);
}

TEST(UiImage, FillShowsTheRightPart) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    auto* img =
        test::AddRect(w, root, "Bar", {100, 100}, {200, 50})->GetObject()->AddComponent<Image>();
    img->fillAmount = 0.25f;
    EXPECT_FLOAT_EQ(img->FillAmount(), 1.f);  // a Simple image shows all of itself
    img->imageType = ImageType::Filled;
    UiRect r = img->FilledRect();
    // The rect is measured from the image's centre, so 200 units run from -100 to 100 and a
    // quarter from the left ends at -50. From the other end, below, it starts at 50.
    EXPECT_FLOAT_EQ(r.min.x, -100);
    EXPECT_FLOAT_EQ(r.max.x, -50);
    img->fillOrigin = 1;
    r = img->FilledRect();
    EXPECT_FLOAT_EQ(r.min.x, 50);
    img->fillMethod = FillMethod::Vertical;
    img->fillOrigin = 0;
    img->fillAmount = 1.5f;  // clamped
    r = img->FilledRect();
    EXPECT_FLOAT_EQ(r.max.y - r.min.y, 50);
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 2;
    img->fillAmount = 0.5f;
    float start, sweep;
    // Both outputs are uninitialised until the call fills them, so a false result must end the
    // test here.
    ASSERT_TRUE(img->RadialFill(&start, &sweep));
    EXPECT_FLOAT_EQ(start, 90);
    EXPECT_FLOAT_EQ(sweep, -180);  // clockwise
    // The setter clamps what it stores, whereas the 1.5 written to the field above was clamped
    // when the rect was worked out.
    img->SetFillAmount(-1);
    EXPECT_FLOAT_EQ(img->fillAmount, 0);
}

}  // namespace

/*
 * Small UI trees are built in a test world, input is fed in, and the results are read back after a
 * step: which object lies under a screen point, when a press and release make a click, and whether
 * the pointer or a finger is over UI. The helper calls only hand over input; it takes effect in
 * the next Step, so each action is followed by one before its result is checked. Touch mode is
 * static state shared by all tests in the process, so a test that turns it on turns it off again
 * before it ends.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "support/UiTest.h"

namespace {

using namespace platform;

// A miss becomes "-", so hits and misses compare as plain strings and a failed check prints the
// name of the object found.
std::string HitName(EventSystem* es, vec2 p) {
    Object* o = es->Raycast(p);
    return o ? o->Name() : "-";
}

// The centre is measured from the lower left corner of the parent, not from the screen: {200, 200}
// inside a 400 x 400 parent is the parent's centre.
Image* AddImage(test::TestWorld& w, Object* parent, const char* name, vec2 c, vec2 size) {
    return test::AddRect(w, parent, name, c, size)->GetObject()->AddComponent<Image>();
}

TEST(UiHitTest, TopMostTargetByCanvasOrderSiblingOrderAndState) {
    test::TestWorld w;
    // The overlay canvas is made first but sorts above.
    Object* overlay = test::AddCanvas(w, "Overlay", 5)->GetObject();
    Object* hud = test::AddCanvas(w, "Hud", 0)->GetObject();
    Image* back = AddImage(w, hud, "Back", {540, 960}, {400, 400});
    AddImage(w, back->GetObject(), "BackChild", {200, 200}, {100, 100});  // centred on Back
    Image* front = AddImage(w, hud, "Front", {540, 960}, {200, 200});
    // Badge covers 350..450 by 1050..1150, inside Back's 340..740 by 760..1160 but clear of Front,
    // so a hit at its centre is decided between the two canvases by sort order alone.
    AddImage(w, overlay, "Badge", {400, 1100}, {100, 100});
    auto* es = w.world.GetSystem<EventSystem>();
    w.Step();

    EXPECT_EQ(HitName(es, {540, 960}), "Front");   // later sibling over the earlier subtree
    EXPECT_EQ(HitName(es, {360, 800}), "Back");    // only Back covers this corner
    EXPECT_EQ(HitName(es, {400, 1100}), "Badge");  // the higher canvas wins
    EXPECT_EQ(HitName(es, {100, 100}), "-");

    // Draw order runs from back to front: a parent, its children, the next sibling, then the next
    // canvas. The hit test must agree with it by choosing the last item that covers the point.
    std::vector<std::string> order;
    for (const UiDrawItem& it : es->DrawItems()) order.push_back(it.object->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "BackChild", "Front", "Badge"}));

    front->GetObject()->SetActive(false);
    w.Step();
    EXPECT_EQ(HitName(es, {540, 960}), "BackChild");

    front->GetObject()->SetActive(true);
    auto* group = front->GetObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->alpha = 0.5f;
    w.Step();
    EXPECT_EQ(HitName(es, {540, 960}), "BackChild");  // presses fall through the group
    // Index 2 is Front in the order checked above. It is still drawn, at the group's half alpha,
    // although presses now pass through it.
    EXPECT_FLOAT_EQ(es->DrawItems()[2].color.a, 0.5f);
    group->SetEnabled(false);  // a disabled group has no effect
    w.Step();
    EXPECT_EQ(HitName(es, {540, 960}), "Front");

    front->raycastTarget = false;
    w.Step();
    EXPECT_EQ(HitName(es, {540, 960}), "BackChild");

    back->GetObject()->transform().GetChild(0)->GetObject()->GetComponent<Image>()->SetEnabled(
        false);
    w.Step();
    EXPECT_EQ(HitName(es, {540, 960}), "Back");  // a disabled image is neither drawn nor hit
    // Back, Front and Badge remain. Front counts because turning off raycastTarget stops hits but
    // not drawing.
    EXPECT_EQ(es->DrawItems().size(), 3u);
}

TEST(UiHitTest, ANestedCanvasCanSortItselfAboveOthers) {
    test::TestWorld w;
    Object* overlay = test::AddCanvas(w, "Overlay", 5)->GetObject();
    Object* hud = test::AddCanvas(w, "Hud", 0)->GetObject();
    // Cover fills the whole screen on the higher canvas, so Popup cannot be hit until it sorts
    // above order 5 by itself.
    AddImage(w, overlay, "Cover", {540, 960}, {1080, 1920});
    Image* popup = AddImage(w, hud, "Popup", {540, 960}, {300, 300});
    auto* es = w.world.GetSystem<EventSystem>();
    w.Step();
    EXPECT_EQ(HitName(es, {540, 960}), "Cover");
    auto* own = popup->GetObject()->AddComponent<Canvas>();
    // The nested canvas has its own sort order of 10 compared with the root canvases, which lifts
    // Popup over the overlay's 5 while its parent Hud stays at 0.
    own->overrideSorting = true;
    own->sortOrder = 10;
    w.Step();
    EXPECT_EQ(HitName(es, {540, 960}), "Popup");
    EXPECT_EQ(es->DrawItems().back().object->Name(), "Popup");
    // Laid out as a plain element of its parent canvas, not as a screen of its own.
    EXPECT_EQ(popup->rectTransform()->ScreenRect().Width(), 300.f);
    own->SetEnabled(false);  // a disabled canvas shows nothing below it
    w.Step();
    // Only Cover is left: the disabled canvas also hides the image on its own object, not just its
    // children.
    EXPECT_EQ(es->DrawItems().size(), 1u);
}

TEST(UiHitTest, MasksClipAndRotatedElementsHitByTheirShape) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    RectTransform* viewport = test::AddRect(w, root, "Viewport", {540, 960}, {200, 200});
    viewport->GetObject()->AddComponent<RectMask2D>();
    // Wide spans x 240..840 but the mask shows only 440..640, so x = 700 lies on the image and
    // still misses.
    AddImage(w, viewport->GetObject(), "Wide", {100, 100}, {600, 100});
    Image* bar = AddImage(w, root, "Bar", {540, 300}, {400, 20});
    bar->transform().SetLocalEulerAngles({0, 0, 45});
    auto* es = w.world.GetSystem<EventSystem>();
    w.Step();
    EXPECT_EQ(HitName(es, {600, 960}), "Wide");
    EXPECT_EQ(HitName(es, {700, 960}), "-");  // outside the mask
    EXPECT_TRUE(es->DrawItems()[0].clipped);
    // A diagonal bar: its centre and a point along the diagonal, but not the box corner.
    EXPECT_EQ(HitName(es, {540, 300}), "Bar");
    // The offset (100, 100) is about 141 px along the bar, within its half length of 200. The
    // mirrored point below is also 141 px away but across the bar, where the half thickness is 10,
    // though it is still inside the upright bounding box.
    EXPECT_EQ(HitName(es, {540 + 100, 300 + 100}), "Bar");
    EXPECT_EQ(HitName(es, {540 + 100, 300 - 100}), "-");
}

// Subscribe binds an object and a member function, so the click count needs a component to live
// in; the tests that use Listen count in a lambda instead.
struct Counter : Component {
    int clicks = 0;
    void Click() { ++clicks; }
};

// One button covering 440..640 by 910..1010 in a world of its own, stepped once before any input
// arrives.
struct ClickFixture {
    test::TestWorld w;
    Button* button;
    Counter* counter;
    ClickFixture() {
        Object* root = test::AddCanvas(w)->GetObject();
        button = test::AddWidget<Button>(w, root, "Button", {540, 960}, {200, 100});
        counter = w.Make<Counter>("Counter");
        button->onClick.Subscribe(counter, &Counter::Click);
        w.Step();
    }
};

struct ClickCase {
    const char* name;
    bool touch;
    std::vector<vec2>
        path;  // press at the first point, move through the others, release at the last
    int clicks;
    // Runs before a step of its own, so the UI has seen the changed state by the time of the
    // press.
    std::function<void(ClickFixture&)> beforePress = nullptr;
    // Runs directly before the release with no step between, so the state has to be judged when
    // the release is handled.
    std::function<void(ClickFixture&)> beforeRelease = nullptr;
};

TEST(UiClick, PressAndReleaseOnTheSameInteractableButton) {
    const vec2 on{540, 960}, on2{600, 980}, off{540, 600};
    // A click needs the press and the release on the same button, and the button must be usable at
    // both moments. Where the press wanders in between does not matter: leaving and coming back
    // still clicks, while sliding in from outside does not.
    const std::vector<ClickCase> cases = {
        {"tap", false, {on}, 1},
        {"tap with a finger", true, {on}, 1},
        {"moved within the button", false, {on, on2}, 1},
        {"dragged off and released off", false, {on, off}, 0},
        {"dragged off with a finger", true, {on, off}, 0},
        {"dragged off and back on", false, {on, off, on}, 1},
        {"press began elsewhere", false, {off, on}, 0},
        {"press began elsewhere, finger", true, {off, on}, 0},
        {"not interactable",
         false,
         {on},
         0,
         [](ClickFixture& f) { f.button->interactable = false; }},
        {"made non-interactable before release",
         false,
         {on},
         0,
         nullptr,
         [](ClickFixture& f) { f.button->interactable = false; }},
        {"made interactable after the press",
         false,
         {on},
         0,
         [](ClickFixture& f) { f.button->interactable = false; },
         [](ClickFixture& f) { f.button->interactable = true; }},
        {"a canvas group forbids it",
         false,
         {on},
         0,
         [](ClickFixture& f) {
             // The button's own interactable flag stays true here; the group on the same object is
             // enough to refuse the click.
             f.button->GetObject()->AddComponent<CanvasGroup>()->interactable = false;
         }},
        {"button component disabled",
         false,
         {on},
         0,
         [](ClickFixture& f) { f.button->SetEnabled(false); }},
        {"hidden before release",
         false,
         {on},
         0,
         nullptr,
         [](ClickFixture& f) { f.button->GetObject()->SetActive(false); }},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClickFixture f;
        // Set anew for each case, since the mode would otherwise carry over from the one before.
        // Down, Move and Up then serve both devices.
        Input::SetTouchMode(c.touch);
        if (c.beforePress) c.beforePress(f);
        f.w.Step();
        f.w.Down(c.path[0].x, c.path[0].y);
        f.w.Step();
        for (size_t i = 1; i < c.path.size(); ++i) {
            f.w.Move(c.path[i].x, c.path[i].y);
            f.w.Step();
        }
        if (c.beforeRelease) c.beforeRelease(f);
        f.w.Up();
        // The release is handled in the first step; the second would expose a click that is
        // counted twice.
        f.w.Step(2);
        EXPECT_EQ(f.counter->clicks, c.clicks);
    }
    Input::SetTouchMode(false);
}

TEST(UiClick, FingersPressWidgetsOnTheirOwnAndASwitchOfDeviceEndsAPress) {
    ClickFixture f;
    Input::SetTouchMode(true);
    Input::FingerDown(0, {540, 200});  // aiming elsewhere
    f.w.Step();
    Input::FingerDown(1, {540, 960});
    f.w.Step();
    // Presses are kept per finger id, so finger 1 can hold the button while finger 0 rests
    // elsewhere.
    EXPECT_EQ(f.w.world.GetSystem<EventSystem>()->PressedObject(1), f.button->GetObject());
    Input::FingerUp(1, {540, 960});
    f.w.Step();
    EXPECT_EQ(f.counter->clicks, 1);
    Input::FingerUp(0, {540, 200});
    f.w.Step();

    Input::SetTouchMode(false);
    f.w.Down(540, 960);
    f.w.Step();
    EXPECT_TRUE(f.button->IsPressed());
    Input::SetTouchMode(true);  // the pointer's press ends without a click
    f.w.Step();
    EXPECT_FALSE(f.button->IsPressed());
    Input::SetTouchMode(false);
    // The press was already dropped when the mode changed, so this release over the button has
    // nothing to complete and the count stays at 1.
    f.w.Up();
    f.w.Step();
    EXPECT_EQ(f.counter->clicks, 1);
}

TEST(UiClick, ADisabledButtonPassesTheClickToTheButtonAround) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    Button* outer = test::AddWidget<Button>(w, root, "Outer", {540, 960}, {400, 400});
    // Inner sits at the centre of Outer, so both taps below land on the two buttons at once and
    // only Inner's state decides who gets the click.
    Button* inner = test::AddWidget<Button>(w, outer->GetObject(), "Inner", {200, 200}, {100, 100});
    int outerClicks = 0, innerClicks = 0;
    outer->onClick.Listen([&] { ++outerClicks; });
    inner->onClick.Listen([&] { ++innerClicks; });
    w.Step();
    w.Tap(540, 960);
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(outerClicks, 0);
    inner->SetEnabled(false);
    w.Tap(540, 960);
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(outerClicks, 1);
}

TEST(UiClick, ScriptedClicksPressTheCentreOfTheElement) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    Object* panel = test::AddRect(w, root, "Panel", {800, 300}, {400, 200})->GetObject();
    Button* b = test::AddWidget<Button>(w, panel, "Ok", {300, 50}, {100, 60});
    int clicks = 0;
    b->onClick.Listen([&] { ++clicks; });
    vec2 c;
    // Asserted rather than expected, because the tap below uses the point.
    ASSERT_TRUE(UiScreenCenter(b->GetObject(), &c));
    // Panel's lower left corner is (800 - 200, 300 - 100) = (600, 200), and the button's centre is
    // (300, 50) from there.
    EXPECT_EQ(c, vec2(600 + 300, 200 + 50));
    w.Step();
    w.Tap(c.x, c.y);
    EXPECT_EQ(clicks, 1);
    panel->SetActive(false);
    // The button itself is still switched on; a hidden ancestor is enough to leave it without a
    // screen position.
    EXPECT_FALSE(UiScreenCenter(b->GetObject(), &c));
    EXPECT_FALSE(UiScreenCenter(nullptr, &c));
}

// Records the pointer-over-UI answer during its update; the first one also hides the button.
struct Probe : Component {
    // Left empty on a probe that should only record.
    Ref<Object> hideOnPress;
    std::vector<bool> seen;
    void Update() override {
        // The touch count is checked first, so touch 0 is read only while a finger is present.
        const bool pressed =
            Input::TouchSupported()
                ? Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began
                : Input::GetMouseButtonDown();
        if (pressed && hideOnPress) hideOnPress->SetActive(false);
        // Recorded after the hiding above, so an answer worked out afresh from the current objects
        // would already differ here.
        seen.push_back(IsPointerOverUI());
    }
};

TEST(UiPointerOver, PointerModeAnswersForThePointerOnly) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    test::AddWidget<Button>(w, root, "Button", {540, 960}, {200, 100});
    w.Step();
    w.Move(540, 960);
    w.Step();
    EXPECT_TRUE(IsPointerOverUI());
    EXPECT_FALSE(IsPointerOverUI(0));  // no fingers outside touch mode
    w.Move(540, 200);
    w.Step();
    EXPECT_FALSE(IsPointerOverUI());
}

TEST(UiPointerOver, TouchModeAnswersPerFinger) {
    test::TestWorld w;
    Input::SetTouchMode(true);
    Object* root = test::AddCanvas(w)->GetObject();
    test::AddWidget<Button>(w, root, "Button", {540, 960}, {200, 100});
    w.Step();
    Input::PointerMove({540, 960});  // the pointer does not count in touch mode
    w.Step();
    EXPECT_FALSE(IsPointerOverUI());
    Input::FingerDown(1, {540, 200});
    w.Step();
    EXPECT_FALSE(IsPointerOverUI());  // the primary finger is the first down when 0 is not
    // Finger 0 takes over as the primary finger although finger 1 went down earlier, so the call
    // without an id changes from false to true.
    Input::FingerDown(0, {540, 960});
    w.Step();
    EXPECT_TRUE(IsPointerOverUI());
    EXPECT_TRUE(IsPointerOverUI(0));
    EXPECT_FALSE(IsPointerOverUI(1));
    // An id that was never down answers false.
    EXPECT_FALSE(IsPointerOverUI(7));
    Input::FingerUp(0, {540, 960});
    w.Step();
    EXPECT_TRUE(IsPointerOverUI(0));  // a finger lifting over UI is still over it this frame
    w.Step();
    EXPECT_FALSE(IsPointerOverUI(0));
    Input::SetTouchMode(false);
}

TEST(UiPointerOver, EveryComponentOfAFrameSeesTheSameAnswer) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "pointer");
        test::TestWorld w;
        Input::SetTouchMode(touch);
        Object* root = test::AddCanvas(w)->GetObject();
        Button* b = test::AddWidget<Button>(w, root, "Button", {540, 960}, {200, 100});
        int clicks = 0;
        b->onClick.Listen([&] { ++clicks; });
        Probe* first = w.Make<Probe>("First");
        Probe* second = w.Make<Probe>("Second");
        first->hideOnPress = b->GetObject();
        w.Step();
        w.Down(540, 960);
        w.Step();
        // The first probe hid the button, yet the whole frame still sees the screen as shown.
        EXPECT_TRUE(first->seen.back());
        EXPECT_TRUE(second->seen.back());
        w.Up();
        w.Step();
        EXPECT_FALSE(second->seen.back());  // from the next frame on the button is gone
        // The press was lost with the hidden button, so releasing at the same point clicks
        // nothing.
        EXPECT_EQ(clicks, 0);
        Input::SetTouchMode(false);
    }
}

TEST(UiPointerOver, TextLabelsCountUnlessTheyAreNoTarget) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    // Nothing else lies under the pointer, so the label alone decides the answer.
    Text* label =
        test::AddRect(w, root, "Label", {540, 960}, {300, 80})->GetObject()->AddComponent<Text>();
    w.Move(540, 960);
    w.Step();
    EXPECT_TRUE(IsPointerOverUI());
    label->raycastTarget = false;
    w.Step();
    EXPECT_FALSE(IsPointerOverUI());
}

struct SystemMadeInAClick : WorldSystem {
    int updates = 0;
    void Update(float) override { ++updates; }
};
struct SystemAfterUi : WorldSystem {
    int updates = 0;
    // The high order places this system late in the step, where adding another system during the
    // loop could show up as a skipped or repeated update.
    int Order() const override { return 2000; }
    void Update(float) override { ++updates; }
};

TEST(UiClick, AClickMayCreateTheFirstOfAWorldSystem) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    Button* b = test::AddWidget<Button>(w, root, "Button", {540, 960}, {200, 100});
    // GetSystem creates the system on first request. The check further down uses FindSystem, which
    // only looks it up, so finding it proves that the click created it.
    b->onClick.Listen([&] { w.world.GetSystem<SystemMadeInAClick>(); });
    auto* after = w.world.GetSystem<SystemAfterUi>();
    w.Step();
    w.Down(540, 960);
    w.Step();
    w.Up();
    const int afterBefore = after->updates;
    w.Step();  // the click: the new system is created while the systems run
    EXPECT_EQ(after->updates, afterBefore + 1);
    auto* made = w.world.FindSystem<SystemMadeInAClick>();
    ASSERT_NE(made, nullptr);
    // Read only after the step that created the system, so the test does not depend on whether a
    // new system already updates in that same step.
    const int before = made->updates;
    w.Step();
    EXPECT_EQ(made->updates, before + 1);
    EXPECT_EQ(after->updates, afterBefore + 2);
}

}  // namespace

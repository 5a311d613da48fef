#include <gtest/gtest.h>

#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "support/UiTest.h"

namespace {

using namespace platform;

// A 600 x 300 viewport in the middle of the screen over five 200 x 200 buttons, 20 apart.
struct Shop {
    test::TestWorld w;
    Carousel* carousel;
    std::vector<Object*> items;
    std::vector<std::string> selected;
    int clicks = 0;

    Shop() {
        Object* root = test::AddCanvas(w)->GetObject();
        RectTransform* vp = test::AddRect(w, root, "Viewport", {540, 960}, {600, 300});
        vp->GetObject()->AddComponent<Image>();
        RectTransform* content = test::AddRect(w, vp->GetObject(), "Content", {300, 150}, {0, 0});
        for (int i = 0; i < 5; ++i) {
            auto* b = test::AddWidget<Button>(w, content->GetObject(), "Item" + std::to_string(i),
                                              {0, 0}, {200, 200});
            b->onClick.Listen([this] { ++clicks; });
            items.push_back(b->GetObject());
        }
        carousel = vp->GetObject()->AddComponent<Carousel>();
        carousel->content = content;
        carousel->spacing = 20;
        carousel->onSelection.Listen(
            [this](Object* o) { selected.push_back(o ? o->Name() : "null"); });
        w.Step();
    }
    float CentreX(int i) {
        return items[static_cast<size_t>(i)]->GetComponent<RectTransform>()->ScreenCenter().x;
    }
    void Settle() {
        for (int i = 0; i < 600 && !carousel->IsSettled(); ++i) w.Step();
        ASSERT_TRUE(carousel->IsSettled());
    }
};

TEST(Carousel, SettlesOnAnItemAndSaysWhichEveryTime) {
    Shop s;
    EXPECT_EQ(s.selected, std::vector<std::string>{"Item0"});
    EXPECT_NEAR(s.CentreX(0), 540, 1e-3);
    EXPECT_NEAR(s.CentreX(1), 760, 1e-3);

    s.carousel->ScrollTo(3);
    s.w.Step();
    EXPECT_EQ(s.selected.size(), 1u);  // gliding: not yet
    EXPECT_GT(s.CentreX(3), 540);
    s.Settle();
    EXPECT_EQ(s.selected, (std::vector<std::string>{"Item0", "Item3"}));
    EXPECT_NEAR(s.CentreX(3), 540, 1e-3);
    EXPECT_EQ(s.carousel->CurrentItem(), s.items[3]);

    // Scrolling to the item already centred still settles, and says so.
    s.carousel->ScrollTo(3);
    s.w.Step();
    EXPECT_EQ(s.selected.back(), "Item3");
    EXPECT_EQ(s.selected.size(), 3u);

    // Out-of-range indices land on the last (or first) item; JumpTo is instant.
    s.carousel->JumpTo(99);
    EXPECT_NEAR(s.CentreX(4), 540, 1e-3);
    s.w.Step();
    EXPECT_EQ(s.selected.back(), "Item4");
    s.carousel->ScrollTo(-3);
    s.Settle();
    EXPECT_EQ(s.selected.back(), "Item0");

    // The game pausing (time scale 0) does not stop the carousel.
    Time::SetTimeScale(0);
    s.carousel->ScrollTo(2);
    s.Settle();
    Time::SetTimeScale(1);
    EXPECT_EQ(s.selected.back(), "Item2");
}

TEST(Carousel, HiddenItemsAreLeftOutWhenItReArranges) {
    Shop s;
    s.carousel->JumpTo(3);
    s.w.Step();
    s.items[1]->SetActive(false);
    s.items[2]->SetActive(false);
    // Until re-arranged the hidden items leave gaps.
    EXPECT_NEAR(s.CentreX(0), 540 - 3 * 220, 1e-3);
    s.carousel->StartAutoArranging();
    EXPECT_EQ(s.carousel->VisibleCount(), 3);
    EXPECT_EQ(s.carousel->CurrentIndex(), 1);  // the centred item stays centred
    EXPECT_NEAR(s.CentreX(3), 540, 1e-3);
    EXPECT_NEAR(s.CentreX(0), 540 - 220, 1e-3);
    EXPECT_NEAR(s.CentreX(4), 540 + 220, 1e-3);
    s.w.Step();
    EXPECT_EQ(s.selected.back(), "Item3");

    // The centred item itself is hidden: the one now at its index takes its place.
    s.items[3]->SetActive(false);
    s.carousel->StartAutoArranging();
    s.w.Step();
    EXPECT_EQ(s.selected.back(), "Item4");
    EXPECT_NEAR(s.CentreX(4), 540, 1e-3);

    // Everything shown again.
    for (Object* o : s.items) o->SetActive(true);
    s.carousel->StartAutoArranging();
    s.w.Step();
    EXPECT_EQ(s.selected.back(), "Item4");
    EXPECT_EQ(s.carousel->CurrentIndex(), 4);
}

TEST(Carousel, DraggingScrollsAndSnapsWithoutClickingTheItem) {
    Shop s;
    // A slow drag of 240 px to the left, a rest, then the release.
    s.w.Down(540, 960);
    s.w.Step();
    for (int i = 1; i <= 48; ++i) {
        s.w.Move(540.f - 5.f * static_cast<float>(i), 960);
        s.w.Step();
    }
    EXPECT_TRUE(s.carousel->IsDragging());
    EXPECT_EQ(s.carousel->CurrentIndex(), 1);
    s.w.Step(10);
    s.w.Up();
    s.w.Step();
    s.Settle();
    EXPECT_EQ(s.selected.back(), "Item1");
    EXPECT_EQ(s.clicks, 0);

    // A short drag falls back to the same item.
    s.w.Down(540, 960);
    s.w.Step();
    for (int i = 1; i <= 10; ++i) {
        s.w.Move(540.f + 4.f * static_cast<float>(i), 960);
        s.w.Step();
    }
    s.w.Step(10);
    s.w.Up();
    s.w.Step();
    s.Settle();
    EXPECT_EQ(s.selected.back(), "Item1");

    // A quick flick of 90 px moves one item on, although the nearest item did not change.
    s.w.Down(540, 960);
    s.w.Step();
    for (int i = 1; i <= 3; ++i) {
        s.w.Move(540.f - 30.f * static_cast<float>(i), 960);
        if (i == 3) s.w.Up();
        s.w.Step();
    }
    s.Settle();
    EXPECT_EQ(s.selected.back(), "Item2");

    // A plain tap on an item is still a click.
    s.w.Tap(540, 960);
    EXPECT_EQ(s.clicks, 1);
}

TEST(Carousel, AnEmptyCarouselWaitsForItems) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    RectTransform* vp = test::AddRect(w, root, "Viewport", {540, 960}, {600, 300});
    RectTransform* content = test::AddRect(w, vp->GetObject(), "Content", {300, 150}, {0, 0});
    auto* c = vp->GetObject()->AddComponent<Carousel>();
    int told = 0;
    c->onSelection.Listen([&](Object*) { ++told; });
    c->ScrollTo(2);
    w.Step(3);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(c->CurrentItem(), nullptr);
    for (int i = 0; i < 3; ++i)
        test::AddRect(w, content->GetObject(), "I" + std::to_string(i), {0, 0}, {100, 100});
    c->StartAutoArranging();
    w.Step();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(c->CurrentItem()->Name(), "I2");
}

}  // namespace

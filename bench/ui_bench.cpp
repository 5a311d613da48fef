// The UI's per-frame work on a menu-sized tree: the layout and draw-list pass, and the
// pointer-over-UI test that every gameplay handler asks each frame.
#include <benchmark/benchmark.h>

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

// `panels` panels of 30 elements each: an image, a label and a button per row.
struct Menu {
    World world;
    EventSystem* es;
    // Ends up as the last row's button in the last panel, since every row built overwrites it; the
    // world owns the object.
    RectTransform* moving = nullptr;
    explicit Menu(int panels) {
        Object* root = world.CreateObject("Canvas");
        root->AddComponent<Canvas>();
        for (int p = 0; p < panels; ++p) {
            Object* panel = world.CreateObject("Panel", root);
            auto* prt = RectTransform::Require(panel);
            prt->anchorMin = {0, 0};
            prt->anchorMax = {1, 1};
            prt->sizeDelta = {-40, -40};
            for (int i = 0; i < 10; ++i) {
                Object* row = world.CreateObject("Row", panel);
                auto* rt = RectTransform::Require(row);
                rt->anchorMin = {0, 1};
                rt->anchorMax = {1, 1};
                rt->pivot = {0.5f, 1};
                rt->sizeDelta = {0, 150};
                // Rows hang from the panel's top edge at a pitch of 160, which leaves a gap of 10
                // below each 150-high row: row 0 sits at 0, row 9 at -1440.
                rt->anchoredPosition = {0, -160.f * static_cast<float>(i)};
                row->AddComponent<Image>();
                Object* label = world.CreateObject("Label", row);
                label->AddComponent<Text>()->text = "Gun <color=#ffcc00>1500</color>";
                Object* buy = world.CreateObject("Buy", row);
                buy->AddComponent<Image>();
                buy->AddComponent<Button>();
                moving = buy->GetComponent<RectTransform>();
            }
        }
        es = world.GetSystem<EventSystem>();
        // One pass runs here, before any timed loop, so the first layout of the new tree stays out
        // of the measurements.
        es->Refresh();
    }
};

// Times the pass when nothing has changed since the last one. The argument is the panel count, so
// 10 means 100 rows; the counter reports how many draw items that tree gave.
void BM_LayoutPassUnchanged(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    for (auto _ : state) m.es->Refresh();
    state.counters["graphics"] = static_cast<double>(m.es->DrawItems().size());
}
BENCHMARK(BM_LayoutPassUnchanged)->Arg(1)->Arg(10);

void BM_LayoutPassOneMoved(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        // The position must differ on each pass; assigning a constant would leave the tree
        // unchanged after the first iteration.
        m.moving->anchoredPosition.x = (x += 1.f);
        m.es->Refresh();
    }
}
BENCHMARK(BM_LayoutPassOneMoved)->Arg(10);

void BM_RaycastMiss(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    // Negative coordinates lie off the screen, so the test finds nothing; DoNotOptimize keeps the
    // unused result from being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(m.es->Raycast({-5, -5}));
}
BENCHMARK(BM_RaycastMiss)->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();

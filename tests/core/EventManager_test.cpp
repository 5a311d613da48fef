/*
 * Tests the game's event bus: the list of events, the order of handlers, changes to the
 * subscriptions during a raise, and what becomes of listeners that are disabled, destroyed or left
 * behind by a scene change. The events are static and shared by the whole program, so the fixture
 * clears them after each test. Two listener components stand for the two habits found in the game,
 * one that unsubscribes when disabled and one that never does. The global allocation operators are
 * replaced as well, so that one test can show that raising an event does not use the heap.
 */
#include "core/EventManager.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include <gtest/gtest.h>

#include "platform/scene/Registry.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"

using namespace platform;

// Counts heap allocations while armed (raising must not allocate). Not under AddressSanitizer,
// which owns operator new there.
namespace {
// Set only around the raises being measured, so allocations by the test framework or the setup are
// not counted.
std::atomic<bool> g_countAllocs{false};
// Atomic like the flag, because the operators below serve every thread of the program.
std::atomic<int> g_allocs{0};
}  // namespace
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer brings its own operator new, so nothing would be counted there and the
// check on the number is skipped.
constexpr bool kCountingAllocations = false;
#else
constexpr bool kCountingAllocations = true;
// (GCC 12 takes the malloc/free pair of a replaced operator new for a mismatch.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // The replacement holds for the whole program, so outside the measured stretch it must behave
    // like the ordinary operator.
    if (g_countAllocs) ++g_allocs;
    // malloc(0) may return null, which would look like a failure here, so a request for no bytes
    // asks for one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    // The plain form of operator new may not return null; it reports failure by throwing.
    throw std::bad_alloc();
}
// Forwards to the single-object form, so arrays are counted as well.
void* operator new[](std::size_t n) {
    return operator new(n);
}
// Memory from the operators above comes from malloc, so every form of delete has to hand it to
// free.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call the form with a size, so it is replaced too.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

// Follows the bus rule: subscribed while enabled.
class BusListener : public Component {
public:
    int shots = 0, clears = 0, exits = 0;
    std::vector<int> filters;
    // Each subscription here has its counterpart in OnDisable with the same target and method.
    // That pair identifies the subscription, so the two lists must be changed together.
    void OnEnable() override {
        EventManager::OnShoot.Subscribe(this, &BusListener::Shoot);
        EventManager::OnEnemyAreaClear.Subscribe(this, &BusListener::AreaClear);
        EventManager::OnSetFilter.Subscribe(this, &BusListener::SetFilter);
    }
    void OnDisable() override {
        EventManager::OnShoot.Unsubscribe(this, &BusListener::Shoot);
        EventManager::OnEnemyAreaClear.Unsubscribe(this, &BusListener::AreaClear);
        EventManager::OnSetFilter.Unsubscribe(this, &BusListener::SetFilter);
    }
    void Shoot() { ++shots; }
    // Like the smooth exit: every clear ends by raising the walk-on event.
    void AreaClear() {
        ++clears;
        // This raise happens while OnEnemyAreaClear is still being handed out, which makes the
        // listener a test of nested raises too.
        EventManager::OnPlayerExitStopArea.Raise();
    }
    void SetFilter(int group) { filters.push_back(group); }
};

// Subscribes when enabled and never unsubscribes (the statistics counter does this).
class StickyListener : public Component {
public:
    // Static, so the counts can still be read after the component has been destroyed. They carry
    // over between tests, which is why the tests set them to 0 first.
    static inline int shots = 0, kills = 0;
    // There is deliberately no OnDisable: it is up to the bus to drop these subscriptions when the
    // object goes.
    void OnEnable() override {
        EventManager::OnShoot.Subscribe(this, &StickyListener::Shoot);
        EventManager::OnKillEnemy.Subscribe(this, &StickyListener::Kill);
    }
    void Shoot() { ++shots; }
    void Kill() { ++kills; }
};
// Registered because a test creates this listener from a scene file.
RAILSHOT_COMPONENT(StickyListener) {}

class EventManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The bus outlives every test: leave nothing behind for the next one.
        for (const char* name : EventManager::EventNames())
            if (auto* e = EventManager::Find(name)) e->Clear();
        // Cleared by hand, since Find returns null for the event with an argument and the loop
        // passes over it.
        EventManager::OnSetFilter.Clear();
    }
    test::TestWorld tw;
};

TEST_F(EventManagerTest, ThirtySixEventsInDeclarationOrder) {
    // The whole list is compared in order, so a new, renamed or moved event has to be entered here
    // as well.
    const std::vector<std::string> expected = {"OnShoot",
                                               "MachineGunShootStop",
                                               "OnReload",
                                               "AimAnimation",
                                               "OnButtonClick",
                                               "OnPlayerGetDamage",
                                               "OnPlayerGetMeeleDamage",
                                               "OnWeaponSet",
                                               "OnGameStart",
                                               "OnCoverIn",
                                               "OnCoverExit",
                                               "OnPlayerInStopArea",
                                               "OnPlayerExitStopArea",
                                               "OnBulletUpdate",
                                               "OnEnemyAreaClear",
                                               "OnUsingDynamite",
                                               "OnDynamiteThrowed",
                                               "OnPlayerDeath",
                                               "OnWin",
                                               "OnFail",
                                               "OnFinishLevel",
                                               "UpdateEnemyRotation",
                                               "OnBossAreaEnter",
                                               "OnStopForKick",
                                               "OnAimingStart",
                                               "OnAimingStop",
                                               "OnSniperOpen",
                                               "AimClose",
                                               "AimOpen",
                                               "BossFightStart",
                                               "OnKillEnemy",
                                               "OnHeadShot",
                                               "BulletIsLow",
                                               "HealthRegenerate",
                                               "OnUpdateRemoteConfig",
                                               "OnSetFilter"};
    std::vector<std::string> names(EventManager::EventNames().begin(),
                                   EventManager::EventNames().end());
    EXPECT_EQ(names, expected);
    // Every name but the one with an argument can be raised by name.
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
        // The loop stops one short of the end, because the last name, OnSetFilter, takes an
        // argument and cannot be found by name.
        ASSERT_NE(EventManager::Find(expected[i]), nullptr) << expected[i];
        EXPECT_EQ(EventManager::Find(expected[i])->Name(), expected[i]);
    }
    EXPECT_EQ(EventManager::Find("OnSetFilter"), nullptr);
    // A misspelt name gives null, not some event that nobody hears.
    EXPECT_EQ(EventManager::Find("OnShot"), nullptr);
}

TEST_F(EventManagerTest, DisabledAndReenabledComponentHearsEachRaiseOnce) {
    auto* l = tw.Make<BusListener>();
    l->SetEnabled(false);
    EventManager::OnShoot.Raise();
    EXPECT_EQ(l->shots, 0);
    // Turned on, off and on again: if OnDisable left a subscription behind, the raise below would
    // count two shots.
    l->SetEnabled(true);
    l->SetEnabled(false);
    l->SetEnabled(true);
    EventManager::OnShoot.Raise();
    EXPECT_EQ(l->shots, 1);
    // An inactive object hears nothing either, and comes back once.
    l->GetObject()->SetActive(false);
    EventManager::OnShoot.Raise();
    l->GetObject()->SetActive(true);
    EventManager::OnShoot.Raise();
    // One shot from the first raise that was heard and one from the last; the raise in between
    // found the object inactive.
    EXPECT_EQ(l->shots, 2);
    // After all the switching a single subscription is left.
    EXPECT_EQ(EventManager::OnShoot.Count(), 1u);
}

TEST_F(EventManagerTest, HandlersRunInSubscriptionOrderAndNestedRaisesComplete) {
    std::vector<std::string> calls;
    // The order of creation sets the order on the bus: both components subscribe on being enabled,
    // A first, and the two handlers below come after them.
    auto* a = tw.Make<BusListener>("A");
    auto* b = tw.Make<BusListener>("B");
    EventManager::OnPlayerExitStopArea.Subscribe<Component>(a, [&] { calls.push_back("exitA"); });
    EventManager::OnEnemyAreaClear.Subscribe<Component>(b, [&] { calls.push_back("clearB"); });
    test::BusRecorder bus;
    EventManager::OnEnemyAreaClear.Raise();
    // a's clear handler raises the exit inside the outer raise, before b's handlers run.
    EXPECT_EQ(calls, (std::vector<std::string>{"exitA", "exitA", "clearB"}));
    // The recorder notes the outer event first, ahead of the two raised from inside it.
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"OnEnemyAreaClear", "OnPlayerExitStopArea",
                                                     "OnPlayerExitStopArea"}));
}

TEST_F(EventManagerTest, DoubleRaiseOfAreaClearReachesEveryListenerTwice) {
    // The last death raises the clear and the stop area raises it again: no raise is merged.
    auto* l = tw.Make<BusListener>();
    test::BusRecorder bus;
    EventManager::OnEnemyAreaClear.Raise();
    EventManager::OnEnemyAreaClear.Raise();
    // Two raises give two clears, and each clear raises the exit once, so two exits are expected
    // as well.
    EXPECT_EQ(l->clears, 2);
    EXPECT_EQ(bus.Count("OnPlayerExitStopArea"), 2);
}

TEST_F(EventManagerTest, ChangesDuringARaiseCountFromTheNextRaise) {
    auto* a = tw.Make<BusListener>("A");
    auto* late = tw.Make<BusListener>("Late");
    // Created enabled and then switched off, so it has no subscription when the first raise
    // begins.
    late->SetEnabled(false);
    int firstCalls = 0;
    // The first handler enables one listener and disables another mid-raise.
    EventManager::OnShoot.Subscribe<Object>(tw.Create("Switch"), [&] {
        // Only the first raise makes changes. In the second one the handler leaves both listeners
        // as they are.
        if (++firstCalls == 1) {
            late->SetEnabled(true);
            a->SetEnabled(false);
        }
    });
    // Moves A behind the switch in the order. Ahead of it, A would have been called before it was
    // disabled, and the test would show nothing.
    a->SetEnabled(false);  // a subscribes again after the switch
    a->SetEnabled(true);
    EventManager::OnShoot.Raise();
    EXPECT_EQ(a->shots, 1);     // removed during the raise: still called this time
    EXPECT_EQ(late->shots, 0);  // added during the raise: not yet
    // The changes have now taken hold: A stays at 1, and the late listener gets its first call.
    EventManager::OnShoot.Raise();
    EXPECT_EQ(a->shots, 1);
    EXPECT_EQ(late->shots, 1);
}

TEST_F(EventManagerTest, DoubleSubscriptionRunsTwiceAndUnsubscribesOneAtATime) {
    // The remote settings attach their finish-level counter twice.
    auto* l = tw.Make<BusListener>();
    // Takes away the subscription made on enabling, so only the two below are counted.
    l->SetEnabled(false);
    EventManager::OnShoot.Subscribe(l, &BusListener::Shoot);
    EventManager::OnShoot.Subscribe(l, &BusListener::Shoot);
    EventManager::OnShoot.Raise();
    EXPECT_EQ(l->shots, 2);
    // One call removes one of the two equal subscriptions. The next raise adds a single shot, 2 +
    // 1 = 3.
    EventManager::OnShoot.Unsubscribe(l, &BusListener::Shoot);
    EventManager::OnShoot.Raise();
    EXPECT_EQ(l->shots, 3);
    EventManager::OnShoot.Unsubscribe(l, &BusListener::Shoot);
    // The second subscription went with the line above, so this call finds nothing and must do no
    // harm.
    EventManager::OnShoot.Unsubscribe(l, &BusListener::Shoot);  // not subscribed: nothing
    EventManager::OnShoot.Raise();
    EXPECT_EQ(l->shots, 3);
}

TEST_F(EventManagerTest, SetFilterCarriesTheGroupAndAllAsMinusOne) {
    // The shop tabs send their "all" tab (gun shop 4, outfit shop 3) as -1; the bus hands the
    // number over unchanged, so both reach the shop manager as -1.
    auto* l = tw.Make<BusListener>();
    test::BusRecorder bus;
    // The repeated -1 shows that equal values in a row are all delivered, and the 0 that it counts
    // as a group like any other.
    for (int group : {2, -1, -1, 0}) EventManager::OnSetFilter.Raise(group);
    EXPECT_EQ(l->filters, (std::vector<int>{2, -1, -1, 0}));
    EXPECT_EQ(bus.Args("OnSetFilter"), (std::vector<int>{2, -1, -1, 0}));
    // Stops the test here if nothing was recorded, since the next line reads the first entry.
    ASSERT_FALSE(bus.Raises().empty());
    EXPECT_TRUE(bus.Raises()[0].hasArg);
}

TEST_F(EventManagerTest, RemoveAllListenersDropsOnlyShootAndButtonClick) {
    Object* target = tw.Create("Listener");
    for (const char* name : EventManager::EventNames())
        if (auto* e = EventManager::Find(name)) e->Subscribe<Object>(target, [] {});
    // Needs a handler with an argument of its own, as the loop above cannot reach this event by
    // name.
    EventManager::OnSetFilter.Subscribe<Object>(target, [](int) {});
    EventManager::RemoveAllListeners();
    int untouched = 0;
    for (const char* name : EventManager::EventNames()) {
        const std::string n = name;
        // The event with an argument is asked directly, because Find would return null for it.
        const size_t count =
            n == "OnSetFilter" ? EventManager::OnSetFilter.Count() : EventManager::Find(n)->Count();
        if (n == "OnShoot" || n == "OnButtonClick") {
            EXPECT_EQ(count, 0u) << n;
        } else {
            EXPECT_EQ(count, 1u) << n;
            ++untouched;
        }
    }
    // 36 events less the two that were emptied. The number also guards against a loop that ran
    // over too few names.
    EXPECT_EQ(untouched, 34);
}

TEST_F(EventManagerTest, DestroyedTargetIsNeverCalled) {
    StickyListener::shots = 0;
    // This listener never unsubscribes, so only the bus can keep the raise from reaching a
    // destroyed object.
    auto* s = tw.Make<StickyListener>();
    Destroy(s->GetObject());
    tw.Step();  // destruction takes effect at the end of the frame
    EventManager::OnShoot.Raise();
    EXPECT_EQ(StickyListener::shots, 0);
    // The dead subscription is removed from the list, not just passed over.
    EXPECT_EQ(EventManager::OnShoot.Count(), 0u);
}

TEST_F(EventManagerTest, SceneChangeLeavesNoListenerOfThePreviousScene) {
    const std::string dir = test::ScratchDir("core_bus_scene");
    const std::string first = dir + "/first.json", second = dir + "/second.json";
    std::ofstream(first) << R"({"name": "First", "objects": [
        {"name": "Stats", "components": [{"type": "StickyListener"}]}]})";
    std::ofstream(second) << R"({"name": "Second", "objects": [{"name": "Empty"}]})";
    std::string error;
    ASSERT_TRUE(tw.world.LoadSceneFile(first, &error)) << error;
    // Set to 0 after the load, so that only the raises below are counted.
    StickyListener::shots = StickyListener::kills = 0;
    EventManager::OnShoot.Raise();
    EventManager::OnKillEnemy.Raise();
    // Shows that the listener from the first scene was really subscribed; without this the checks
    // after the second load would prove little.
    EXPECT_EQ(StickyListener::shots, 1);
    ASSERT_TRUE(tw.world.LoadSceneFile(second, &error)) << error;
    EventManager::OnShoot.Raise();
    EventManager::OnKillEnemy.Raise();
    // Raised again after the scene change, yet both counts stay at 1.
    EXPECT_EQ(StickyListener::shots, 1);
    EXPECT_EQ(StickyListener::kills, 1);
}

TEST_F(EventManagerTest, RaisingDoesNotAllocateAndIsObserved) {
    auto* l = tw.Make<BusListener>();
    test::BusRecorder bus;  // (the recorder itself allocates: measure the raise alone below)
    EventManager::OnShoot.Raise();
    EventManager::OnEnemyAreaClear.Raise();
    EXPECT_EQ(bus.Names(),
              (std::vector<std::string>{"OnShoot", "OnEnemyAreaClear", "OnPlayerExitStopArea"}));
    // Takes the recorder's place as observer with one that stores nothing. The plus sign turns the
    // lambda into a plain function pointer.
    EventManager::SetRaiseObserver(+[](const char*, bool, int) {});
    // The loop below adds 100 values, so room for 200 means that the vector does not have to grow.
    l->filters.reserve(200);  // (the handler's own vector must not grow while counting)
    g_allocs = 0;
    g_countAllocs = true;
    for (int i = 0; i < 100; ++i) {
        EventManager::OnShoot.Raise();
        EventManager::OnSetFilter.Raise(-1);
        // An event without listeners is measured too, so that path must not allocate either.
        EventManager::OnWin.Raise();  // nobody listens
    }
    // Switched off before the checks, which may allocate on their own account.
    g_countAllocs = false;
    if (kCountingAllocations) {
        EXPECT_EQ(g_allocs, 0);
    }
    // One shot from the raise before the measurement and 100 from the loop, so the handlers really
    // ran while the allocations were counted.
    EXPECT_EQ(l->shots, 101);
}

// The main-thread dispatcher: actions queued from any thread run in the dispatcher's frame
// update, in order, on the main thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/outside/ThreadDispatcher.h"
#include "support/OutsideTest.h"

namespace {

using platform::ThreadDispatcher;

TEST(ThreadDispatcher, ActionsFromOtherThreadsRunInOrderOnTheMainThreadInTheFrameUpdate) {
    test::TestWorld w;
    ASSERT_NE(ThreadDispatcher::Ensure(), nullptr);
    EXPECT_EQ(ThreadDispatcher::Ensure(), ThreadDispatcher::Instance());  // one object
    ASSERT_NE(w.world.Find(ThreadDispatcher::kObjectName), nullptr);

    const auto main = std::this_thread::get_id();
    std::vector<int> ran;
    bool offMain = false;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            ThreadDispatcher::AddAction([&, i] {
                offMain |= std::this_thread::get_id() != main;
                ran.push_back(i);
                // Queued while the queue runs: waits for the next frame.
                if (i == 2) ThreadDispatcher::AddAction([&] { ran.push_back(99); });
            });
    });
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs inside AddAction";
    w.Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(offMain);
    w.Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 99}));
}

TEST(ThreadDispatcher, SurvivesSceneLoadsAndItsQueueEndsWithTheWorld) {
    int ran = 0;
    {
        test::TestWorld w;
        ThreadDispatcher::Ensure();
        std::string err;
        ASSERT_TRUE(w.world.LoadSceneFile(RAILSHOT_SOURCE_DIR "/tests/app/data/Smoke.json", &err))
            << err;
        ASSERT_NE(ThreadDispatcher::Instance(), nullptr);
        ThreadDispatcher::AddAction([&] { ++ran; });
        w.Step();
        EXPECT_EQ(ran, 1);
        // Still queued when this world ends: it belongs to it and goes with it.
        ThreadDispatcher::AddAction([&] { ran += 100; });
    }
    test::TestWorld next;
    ThreadDispatcher::Ensure();
    next.Step(3);
    EXPECT_EQ(ran, 1);
}

TEST(ThreadDispatcher, ASecondDispatcherStandsAside) {
    test::TestWorld w;
    ThreadDispatcher* first = ThreadDispatcher::Ensure();
    w.Make<ThreadDispatcher>("Another");
    int ran = 0;
    ThreadDispatcher::AddAction([&] { ++ran; });
    w.Step(3);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ThreadDispatcher::Instance(), first);
}

}  // namespace

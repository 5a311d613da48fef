#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace {

// Systems that first come into use while the systems are being called (an animation event
// that starts the first tween, say) join after that pass instead of moving the list under it.
template <int N>
struct Joiner : platform::WorldSystem {
    int Order() const override { return N; }
    void Update(float) override { ++updates; }
    int updates = 0;
};

struct Maker : platform::WorldSystem {
    platform::World* world = nullptr;
    int make = 0;  // how many to make in the next pass
    int updates = 0;
    void Update(float) override {
        ++updates;
        if (make-- <= 0) return;
        world->GetSystem<Joiner<-1>>();  // before this one in order
        if (make-- <= 0) return;
        world->GetSystem<Joiner<-2>>();
        world->GetSystem<Joiner<1>>();
        world->GetSystem<Joiner<2>>();
        world->GetSystem<Joiner<3>>();
    }
};

TEST(WorldSystems, SystemsMadeDuringAPassJoinFromTheNextOne) {
    test::TestWorld w;
    Maker* maker = w.world.GetSystem<Maker>();
    maker->world = &w.world;
    auto* j10 = w.world.GetSystem<Joiner<10>>();
    w.world.GetSystem<Joiner<11>>();
    w.world.GetSystem<Joiner<12>>();
    auto* last = w.world.GetSystem<Joiner<13>>();

    maker->make = 1;  // one system in front of the maker, while the list has room
    w.Step();
    EXPECT_EQ(maker->updates, 1);
    EXPECT_EQ(j10->updates, 1);
    EXPECT_EQ(last->updates, 1);
    EXPECT_EQ(w.world.FindSystem<Joiner<-1>>()->updates, 0);

    maker->make = 2;  // several more: the list grows
    w.Step();
    EXPECT_EQ(maker->updates, 2);
    EXPECT_EQ(last->updates, 2);
    EXPECT_EQ(w.world.FindSystem<Joiner<-1>>()->updates, 1);
    EXPECT_EQ(w.world.FindSystem<Joiner<3>>()->updates, 0);
    w.Step();
    EXPECT_EQ(w.world.FindSystem<Joiner<-2>>()->updates, 1);
    EXPECT_EQ(w.world.FindSystem<Joiner<3>>()->updates, 1);
}

}  // namespace

// The ground crack: how many segments a length lays, how many steps open, the rock at its
// end, side cracks by chance, and the closing that clears it all.
#include <gtest/gtest.h>

#include "level/Crack.h"
#include "level/CrackControll.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneFile.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

TemplateRef Template(const std::string& name) {
    std::string err;
    TemplateRef ref{name, TemplateAsset::Load(name, &err)};
    EXPECT_TRUE(ref) << err;
    return ref;
}

struct CrackRig {
    CrackRig() {
        Object* o = w.Create("Crack");
        crack = o->AddComponent<CrackControll>();
        crack->_Container = w.Create("Segments", o);
        crack->_CrackSegment = Template("effects/CrackSegment");
        crack->_SideCrack = Template("effects/SideCrack");
        crack->_Speed = 20.f;
        crack->_CloseTime = 1.f;
        crack->_SideCrackChance = 1.f;
        Object* rockObj = w.Create("Rock");
        rock = rockObj->AddComponent<Animator>();
        rock->SetController("bosses/rock");
        rockObj->SetActive(false);
        crack->_RockEmerge = rock;
        w.Step();
    }
    // Steps until the opening is over (the rock is out) or `seconds` have passed.
    void OpenFully(float seconds = 5.f) {
        for (float t = 0; t < seconds && !rock->GetObject()->ActiveSelf(); t += w.dt) w.Step();
    }
    int Segments() const { return static_cast<int>(crack->_cracks.size()); }

    test::TestWorld w;
    CrackControll* crack = nullptr;
    Animator* rock = nullptr;
};

TEST(GroundCrack, TheLengthLaysWholeSegmentsAndOpensOneStepLessThanIt) {
    struct Case {
        float range;
        int segments, opened;
    };
    // Segments of five steps with five shapes each: shapes 1 to 4 of each open in turn (shape
    // 0 goes with the one before), so a length of 15 opens 12 of its 14 possible steps.
    for (Case c : {Case{15, 3, 12}, Case{5, 1, 4}, Case{3, 1, 2}, Case{1, 1, 0}, Case{0, 0, 0}}) {
        CrackRig r;
        r.crack->Open(c.range, false);
        r.OpenFully();
        EXPECT_EQ(r.Segments(), c.segments) << c.range;
        EXPECT_EQ(r.crack->OpenedShapes(), c.opened) << c.range;
        // The rock comes out at the end however short the crack.
        EXPECT_TRUE(r.rock->GetObject()->ActiveSelf()) << c.range;
        EXPECT_NEAR(r.rock->transform().Position().z, c.range, 1e-4f);
    }
}

TEST(GroundCrack, OpensStepByStepAndClosesAwayAfterItsTime) {
    CrackRig r;
    r.crack->Open(15, false);
    r.w.Step(3);
    ASSERT_EQ(r.Segments(), 3);
    Crack* first = r.crack->_cracks[0].Get();
    EXPECT_GT(first->GetBlendShape(1), 0.f);
    EXPECT_EQ(first->GetBlendShape(4), 0.f);  // later steps wait their turn
    r.OpenFully();
    EXPECT_FLOAT_EQ(first->GetBlendShape(4), r.crack->_OpenValue);
    // The next segment's first shape opened with this one's last.
    EXPECT_FLOAT_EQ(r.crack->_cracks[1]->GetBlendShape(0), r.crack->_OpenValue);
    r.w.Advance(r.crack->_CloseTime + 0.1f);
    EXPECT_TRUE(r.crack->IsClosing());
    EXPECT_LT(first->GetBlendShape(4), r.crack->_OpenValue);
    r.w.Advance(1.1f);
    EXPECT_EQ(r.Segments(), 0);
    EXPECT_TRUE(r.crack->_Container->transform().Children().empty());
}

TEST(GroundCrack, SideCracksGrowByChanceOnlyFromTheMainCrackAndCloseWithIt) {
    {
        CrackRig never;
        never.crack->_SideCrackChance = 1.f;
        never.crack->Open(15, false);
        never.OpenFully();
        EXPECT_TRUE(never.crack->crackControlls.empty());
    }
    Random::Seed(3);
    CrackRig always;
    always.crack->_SideCrackChance = 0.f;
    always.crack->Open(15, false);
    always.OpenFully();
    const auto sides = always.crack->crackControlls;
    EXPECT_EQ(static_cast<int>(sides.size()), always.crack->OpenedShapes());
    for (const auto& side : sides) {
        ASSERT_TRUE(side);
        EXPECT_TRUE(side->crackControlls.empty());  // no branches of their own
        EXPECT_GE(side->_OpenValue, always.crack->_OpenValue * 0.5f);
        EXPECT_LE(side->_OpenValue, always.crack->_OpenValue);
    }
    // Left alone they stay open; the parent's closing takes them along.
    always.w.Advance(always.crack->_CloseTime + 1.3f);
    for (const auto& side : sides) EXPECT_FALSE(side);
}

TEST(GroundCrack, OpeningAgainStartsFromScratch) {
    CrackRig r;
    r.crack->Open(15, false);
    r.w.Step(10);
    r.crack->Open(5, false);
    r.w.Step();  // the old segments go at the end of the frame
    r.OpenFully();
    EXPECT_EQ(r.Segments(), 1);
    EXPECT_EQ(r.crack->_Container->transform().Children().size(), 1u);
}

}  // namespace

// The validator's boss checks: the authored bosses pass, and a boss set up so that it could not
// fight is reported.
#include <gtest/gtest.h>

#include "BossFixture.h"
#include "bosses/Boss2.h"
#include "bosses/BossHitPoint.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ContentCheck.h"

using namespace platform;

namespace {

std::vector<std::string> BossProblems(World& world) {
    ContentReport report("test");
    for (const auto& c : ContentChecks::All())
        if (c.scene && c.name == "Bosses") c.scene(world, 0, report);
    std::vector<std::string> out;
    for (const auto& p : report.Problems()) out.push_back(p.objectPath + ": " + p.message);
    return out;
}

bool Has(const std::vector<std::string>& problems, const std::string& fragment) {
    for (const auto& p : problems)
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}

TEST(BossChecks, ABossThatCouldNotFightIsReported) {
    test::BossFight f("Boss2");
    // As authored, only the arena's cover points are missing.
    auto problems = BossProblems(f.a.w.world);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(Has(problems, "three cover points"));
    auto* b = f.Behaviour<Boss2>();
    for (int i = 0; i < 3; ++i) b->coverPoints.emplace_back(f.a.w.Create("P" + std::to_string(i)));
    b->coverTypes = {CoverType::Normal, CoverType::Normal};  // one short
    EXPECT_TRUE(Has(BossProblems(f.a.w.world), "three cover points"));
    b->coverTypes.push_back(CoverType::Normal);
    EXPECT_TRUE(BossProblems(f.a.w.world).empty());
    // A head a shot passes through.
    for (BossHitPoint* hp : f.root->GetComponentsInChildren<BossHitPoint>())
        if (hp->hitPointType == HitPointType::Head) hp->GetComponent<Collider>()->isTrigger = true;
    EXPECT_TRUE(Has(BossProblems(f.a.w.world), "needs a solid collider"));
    f.boss->Health = 0.f;
    EXPECT_TRUE(Has(BossProblems(f.a.w.world), "Health is not above 0"));
}

}  // namespace

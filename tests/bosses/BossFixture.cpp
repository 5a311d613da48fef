/*
 * Sets up a started game with a hidden health bar and inactive boss music, and hands both to the
 * boss before the first step. Introduce then raises the area event and steps the world until the
 * fight starts. State gives the animator's current state, or an empty string without a boss or
 * animator.
 */
#include "BossFixture.h"

#include "core/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/scene/World.h"

using namespace platform;

namespace test {

BossFight::BossFight(const std::string& name, vec3 at) {
    levelMusic = a.w.Create("Music");
    game = a.w.Make<GameManager>("GameManager");
    game->music = levelMusic;
    game->isGameStart = true;
    bossMusic = a.w.Create("BossMusic");
    bossMusic->SetActive(false);
    bar = a.w.Create("BossHealthBar");
    fill = a.w.Create("Fill", bar)->AddComponent<Image>();
    fill->imageType = ImageType::Filled;
    bar->SetActive(false);
    // Facing the player at the origin.
    root = a.w.world.Instantiate("bosses/" + name, at, math::AngleAxis(180.f, math::kUp));
    boss = root ? root->GetComponent<BossController>() : nullptr;
    if (boss) {
        boss->bossHealthBar = bar;
        boss->bossHealthImage = fill;
        boss->music = bossMusic;
    }
    a.w.Step();
}

std::string BossFight::State() const {
    const Animator* anim = boss ? boss->Anim() : nullptr;
    return anim ? std::string(anim->CurrentStateName()) : std::string();
}

void BossFight::Introduce() {
    EventManager::OnBossAreaEnter.Raise();
    // Stops after 600 steps, so a fight that does not start cannot hang the test.
    for (int i = 0; i < 600 && a.bus.Count("BossFightStart") == 0; ++i) a.w.Step();
}

}  // namespace test

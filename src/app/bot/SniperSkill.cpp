#include "app/bot/SniperSkill.h"

#include <limits>

#include "app/bot/Bot.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHitPoint.h"
#include "hud/UIManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "player/CoverButtons.h"
#include "player/PlayerController.h"
#include "player/SniperCombat.h"
#include "props/MissionRedHat.h"
#include "props/NPCForMission2.h"

namespace app {

using namespace platform;

namespace {
constexpr float kScopedTolerance = 0.25f;  // degrees: the zoomed view is steady
constexpr float kMaxRange = 90.f;
}  // namespace

void SniperSkill::OnSceneLoaded(Bot&, int) {
    aim_.Reset();
    cover_ = nullptr;
}

bool SniperSkill::CoverBetweenShots(Bot& bot, World& world, bool recovering) {
    PlayerController* pc = PlayerController::instance.Get();
    if (!cover_) cover_ = world.FindObjectOfType<CoverButtons>(true);
    CoverButtons* buttons = cover_.Get();
    if (!pc || !buttons) return false;
    if (pc->inCover) {
        Button* out = buttons->coverOutButton.Get();
        return !recovering && out && bot.TapButton(world, out->GetObject());
    }
    Button* in = buttons->coverInButton.Get();
    if (!recovering || !pc->canCover || pc->lockCover || !in) return false;
    return bot.TapButton(world, in->GetObject());
}

bool SniperSkill::FindTarget(World& world, Object** target, vec3* point) const {
    Camera* cam = Camera::Main();
    if (!cam) return false;
    const vec3 eye = cam->transform().Position();
    // A red-hat hunt: the one wearing the red hat, as the player sees it.
    for (MissionRedHat* hunt : world.FindObjectsOfType<MissionRedHat>()) {
        Object* hat = hunt->redHat.Get();
        if (!hat || !hat->ActiveInHierarchy()) continue;
        auto* person = hat->GetComponentInParent<NPCForMission2>();
        if (!person) continue;
        *target = person->GetObject();
        *point = BotAim::ColliderCentre(*target) + vec3(0, 0.15f, 0);
        return BotAim::InSight(*point, *target);
    }
    // Otherwise the nearest living enemy in sight; any part of him will do, the body is the
    // biggest.
    float best = kMaxRange;
    bool found = false;
    for (EnemyController* e : world.FindObjectsOfType<EnemyController>()) {
        if (e->isDeath) continue;
        for (EnemyHitPoint* hp : e->GetObject()->GetComponentsInChildren<EnemyHitPoint>()) {
            if (hp->hitPointType != HitPointType::Body) continue;
            const vec3 p = BotAim::ColliderCentre(hp->GetObject());
            const float d = glm::length(p - eye);
            if (d >= best || !BotAim::InSight(p, e->GetObject())) continue;
            best = d;
            *target = e->GetObject();
            *point = p;
            found = true;
            break;
        }
    }
    return found;
}

bool SniperSkill::Step(Bot& bot, World& world) {
    PlayerController* pc = PlayerController::instance.Get();
    auto* sniper = pc ? pc->GetComponent<SniperCombat>() : nullptr;
    if (!sniper || !sniper->IsActiveAndEnabled() || pc->isDeath) return false;
    Object* target = nullptr;
    vec3 point(0);
    const bool have = FindTarget(world, &target, &point);
    if (!sniper->canBreak) {
        // Scope down: bring it up when there is someone to shoot and the button is back.
        if (bot.hand() == Bot::Hand::Dragging) bot.Release();
        aim_.Reset();
        if (CoverBetweenShots(bot, world, sniper->canShoot) || pc->inCover) return true;
        UIManager* ui = UIManager::instance.Get();
        Object* button = ui ? ui->sniperButton.Get() : nullptr;
        if (have && !sniper->canShoot) bot.TapButton(world, button);
        return true;
    }
    // Scoped: aim and lift. With nobody in sight it holds the view where it is.
    if (have) aim_.Step(bot, world, point, kScopedTolerance, true);
    return true;
}

}  // namespace app

#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/GameManager.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/GunMarketView.h"
#include "economy/GunShopButtonsControl.h"
#include "economy/GunShopManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHitPoint.h"
#include "enemies/EnemyStats.h"
#include "hud/DynamiteIncreaseUI.h"
#include "hud/DynamiteSkillButton.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/outside/AdsHouseAdView.h"
#include "platform/outside/AdsStandIn.h"
#include "platform/outside/ConsentFormView.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Math.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "player/CoverButtons.h"
#include "player/FPSCameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/StopActionCombat.h"
#include "weapons/BulletSystem.h"
#include "weapons/Dynamite.h"
#include "weapons/Explosive.h"
#include "weapons/Molotof.h"
#include "weapons/TrajectoryPredictor.h"
#include "weapons/WeaponController.h"

namespace app {

using namespace platform;

namespace {
constexpr double kTapGap = 0.4;        // seconds between taps on menus and panels
constexpr float kAimTolerance = 0.6f;  // degrees
constexpr float kMaxSightDistance = 60.f;
constexpr int kMaxShopSteps = 600;  // frames in the shop before the bot gives up a wish
// A person's timing, in seconds whatever the frame rate.
constexpr double kSettleSeconds = 0.015;    // on target this long before the shot goes
constexpr double kGiveUpSeconds = 2.0;      // a drag that never gets on target is let go
constexpr double kArcGiveUpSeconds = 5.0;   // a stick whose arc never shows is let go
constexpr double kThrowHurrySeconds = 2.0;  // a stick in hand this long goes, landed or not
constexpr float kArcPitchGain = 5.f;        // degrees a second per metre the marker is off
constexpr float kArcPitchRate = 90.f;       // degrees a second at most while steering the arc
constexpr float kLandedWithin = 2.f;        // metres from the crowd's middle: let go
constexpr float kCrowdRadius = 6.f;         // a crowd: enemies this close to their middle
constexpr int kHurt = 40;                   // health under which the bot hides where it can
constexpr double kAdOfferGap = 8.0;         // seconds between taps on an ad offer

float Yaw(const vec3& d) {
    return std::atan2(d.x, d.z) * math::kRad2Deg;
}
float Pitch(const vec3& d) {
    float l = glm::length(d);
    return l > 0 ? -std::asin(std::clamp(d.y / l, -1.f, 1.f)) * math::kRad2Deg : 0.f;
}
bool NameHas(const Object* o, const char* word) {
    for (const Transform* t = &o->transform(); t; t = t->Parent()) {
        std::string n = t->GetObject()->Name();
        for (auto& c : n) c = static_cast<char>(std::tolower(c));
        if (n.find(word) != std::string::npos) return true;
    }
    return false;
}
}  // namespace

void Bot::Press(vec2 p) {
    pointer_ = p;
    if (Input::TouchSupported())
        Input::FingerDown(0, p);
    else
        Input::PointerDown(p);
}

void Bot::MoveTo(vec2 p) {
    pointer_ = p;
    if (Input::TouchSupported())
        Input::FingerMove(0, p);
    else
        Input::PointerMove(p);
}

void Bot::Release() {
    if (Input::TouchSupported())
        Input::FingerUp(0, pointer_);
    else
        Input::PointerUp(pointer_);
    hand_ = Hand::Free;
}

void Bot::OnBusEvent(const char* name) {
    if (levelEnded_) return;
    const bool win = std::strcmp(name, "OnWin") == 0;
    const bool fail = std::strcmp(name, "OnFail") == 0;
    if (!win && !fail) return;
    levelEnded_ = true;
    claimTried_ = false;
    sceneAfterEnd_ = false;  // done only once this level's panel has led on
    // The line is told once the panel has paid the level's rewards (at the first tap on it).
    char line[128];
    std::snprintf(line, sizeof line, "result: %s level=%d t=%.3f", win ? "win" : "fail", level_,
                  Time::GameTime());
    pendingResult_ = line;
    ++finished_;
}

void Bot::TellResult() {
    if (pendingResult_.empty()) return;
    char money[64];
    std::snprintf(money, sizeof money, " gold=%d diamonds=%d", GoldManager::Gold(),
                  DiamondManager::Diamond());
    results_.push_back(pendingResult_ + money);
    pendingResult_.clear();
    std::printf("%s\n", results_.back().c_str());
    std::fflush(stdout);
}

void Bot::OnSceneLoaded(int buildIndex) {
    TellResult();
    if (levelEnded_) sceneAfterEnd_ = true;
    shopDone_ = false;
    shopSteps_ = 0;
    levelEnded_ = false;
    level_ = buildIndex;
    hand_ = Hand::Free;
    target_ = nullptr;
}

bool Bot::FreePoint(World& world, vec2* p) const {
    auto* ui = world.FindSystem<EventSystem>();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const vec2 candidates[] = {{w * 0.5f, h * 0.42f}, {w * 0.5f, h * 0.6f}, {w * 0.3f, h * 0.5f},
                               {w * 0.7f, h * 0.5f},  {w * 0.5f, h * 0.3f}, {w * 0.2f, h * 0.7f}};
    for (vec2 c : candidates) {
        if (!ui || !ui->Raycast(c)) {
            *p = c;
            return true;
        }
    }
    return false;
}

void Bot::BeforeFrame(World& world, float dt) {
    frameSeconds_ = dt;
    if (hand_ == Hand::Pressing) {  // a tap: the release comes one frame after the press
        Release();
        return;
    }
    if (AnswerConsentForm(world)) return;
    if (WatchAd(world)) return;
    if (levelEnded_) {
        if (hand_ == Hand::Dragging) Release();
        TapThroughPanel(world);
        return;
    }
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    if (!gm->isGameStart) {
        StartLevel(world);
        return;
    }
    Fight(world);
}

bool Bot::AnswerConsentForm(World& world) {
    // The consent platform's form covers everything until it is answered: press Accept.
    auto* form = world.FindObjectOfType<ConsentFormView>();
    if (!form) return false;
    if (hand_ == Hand::Dragging) Release();
    Button* accept = form->acceptButton.Get();
    Button* confirm = form->confirmButton.Get();
    Button* press = form->MainPageShown() ? accept : confirm;
    TapButton(world, press ? press->GetObject() : nullptr);
    return true;
}

void Bot::StartLevel(World& world) {
    GameManager* gm = GameManager::instance.Get();
    if (!gm->isMainMenuOpened || !gm->isGamePlayable || Time::RealTime() < nextActionAt_) return;
    if (!shopDone_) {
        Shop(world);
        return;
    }
    vec2 p;
    if (!FreePoint(world, &p)) return;
    Press(p);
    hand_ = Hand::Pressing;
    nextActionAt_ = Time::RealTime() + kTapGap;
}

void Bot::TapThroughPanel(World& world) {
    if (Time::RealTime() < nextActionAt_) return;
    // The end panel's buttons, as a player sees them: active, interactable, on the panel. A
    // player claims what the panel pays and goes on; playing the level again is the last
    // choice (the fail panel's only one without an ad).
    auto rank = [this](Object* o) {
        if (NameHas(o, "claim")) return claimTried_ ? 4 : 0;
        if (NameHas(o, "next") || NameHas(o, "skip")) return 1;
        if (NameHas(o, "restart")) return 3;
        return 2;
    };
    std::vector<Button*> buttons = world.FindObjectsOfType<Button>();
    std::stable_sort(buttons.begin(), buttons.end(), [&](Button* a, Button* b) {
        return rank(a->GetObject()) < rank(b->GetObject());
    });
    for (Button* b : buttons) {
        Object* o = b->GetObject();
        if (!b->IsInteractable()) continue;
        if (!NameHas(o, "win") && !NameHas(o, "fail") && !NameHas(o, "panel")) continue;
        if (NameHas(o, "settings")) continue;
        vec2 c;
        if (!UiScreenCenter(o, &c)) continue;
        auto* ui = world.FindSystem<EventSystem>();
        if (ui && ui->Raycast(c) && ui->Raycast(c) != o &&
            !ui->Raycast(c)->transform().IsChildOf(&o->transform()))
            continue;  // something lies over it
        // The balances are told as the panel is left (a claim's ad pays on top first).
        if (NameHas(o, "claim"))
            claimTried_ = true;
        else
            TellResult();
        Press(c);
        hand_ = Hand::Pressing;
        nextActionAt_ = Time::RealTime() + kTapGap;
        return;
    }
}

namespace {
// How much a gun does for the bot: damage times magazine at its current level.
int Worth(const Weapon& gun) {
    return gun.DamageBody() * gun.BulletCount();
}
}  // namespace

void Bot::Shop(World& world) {
    // Between levels: open the main menu's gun shop, buy the best gun the wallets pay for (or
    // upgrade the gun in hand), then close the shop, all through taps.
    Object* open = world.Find("UI/MainMenu/ShopButton");
    GunShopManager* shop = nullptr;
    for (GunShopManager* m : world.FindObjectsOfType<GunShopManager>(true)) shop = m;
    if (!open || !shop) {
        shopDone_ = true;
        return;
    }
    Object* panel = shop->GetObject();
    if (!panel->ActiveInHierarchy()) {
        if (shopOpened_) {  // closed again: on to the level
            shopDone_ = true;
            shopOpened_ = false;
            return;
        }
        if (TapButton(world, open)) shopOpened_ = true;
        return;
    }
    auto* buttons = panel->GetComponent<GunShopButtonsControl>();
    Carousel* carousel = shop->_carousel.Get();
    if (!buttons || !carousel || !carousel->IsSettled() || !buttons->_gunMarketView) return;
    // The wish: the best gun bought outright, else the next level of the gun in hand.
    const auto weapons = WeaponData::Load();
    const Weapon& held = weapons->GetSelectedWeapon();
    GunMarketView* want = nullptr;
    Button* press = nullptr;
    int best = Worth(held);
    for (GunMarketView* v : shop->Views()) {
        if (v->IsOwned() || !v->GetObject()->ActiveSelf()) continue;
        const BuyModel* gold = v->gunShopModel.Find(BuyType::Gold);
        const BuyModel* diamond = v->gunShopModel.Find(BuyType::Diamond);
        Button* pay = nullptr;
        if (gold && gold->Price() <= GoldManager::Gold())
            pay = buttons->_goldButton.Get();
        else if (diamond && diamond->Price() <= DiamondManager::Diamond())
            pay = buttons->_diamondButton.Get();
        if (pay && Worth(v->Gun()) > best) {
            best = Worth(v->Gun());
            want = v;
            press = pay;
        }
    }
    if (!want && !held.IsMaxLevel() && held.NextWeaponInfo().cost <= DiamondManager::Diamond()) {
        for (GunMarketView* v : shop->Views())
            if (v->gunShopModel.weaponType == held.weapon) want = v;
        press = buttons->_upgradeButton.Get();
    }
    // A wish the shop never lets it have (a locked button) does not keep the level waiting.
    if (++shopSteps_ > kMaxShopSteps) want = nullptr;
    if (!want || !press) {
        for (Button* b : panel->GetComponentsInChildren<Button>())
            if (b->GetObject()->Name() == "CloseButton") TapButton(world, b->GetObject());
        return;
    }
    // Bring the gun to the middle with the arrows, then press its button.
    GunMarketView* centred = buttons->_gunMarketView.Get();
    if (centred != want) {
        const auto items = carousel->VisibleItems();
        const auto at = std::find(items.begin(), items.end(), centred->GetObject());
        const auto to = std::find(items.begin(), items.end(), want->GetObject());
        for (Button* b : panel->GetComponentsInChildren<Button>())
            if (b->GetObject()->Name() == (to > at ? "Next" : "Prev"))
                TapButton(world, b->GetObject());
        return;
    }
    TapButton(world, press->GetObject());
}

bool Bot::AimPoint(EnemyController* enemy, vec3* point) const {
    // Heads take the most damage: aim there when close enough to hit one reliably, else at
    // the body, the bigger target.
    Camera* cam = Camera::Main();
    const vec3 eye = cam ? cam->transform().Position() : vec3(0);
    const float d = glm::length(enemy->transform().Position() - eye);
    const HitPointType want = d < 16.f ? HitPointType::Head : HitPointType::Body;
    const EnemyHitPoint* best = nullptr;
    for (EnemyHitPoint* hp : enemy->GetObject()->GetComponentsInChildren<EnemyHitPoint>()) {
        if (!best || (hp->hitPointType == want && best->hitPointType != want)) best = hp;
    }
    if (!best) return false;
    if (auto* col = best->GetObject()->GetComponent<Collider>())
        *point = col->transform().TransformPoint(col->center);
    else
        *point = best->transform().Position();
    return true;
}

std::vector<EnemyController*> Bot::EnemiesInSight(World& world) const {
    std::vector<std::pair<float, EnemyController*>> seen;
    Camera* cam = Camera::Main();
    if (!cam) return {};
    const vec3 eye = cam->transform().Position();
    for (EnemyController* e : world.FindObjectsOfType<EnemyController>()) {
        if (e->isDeath) continue;
        vec3 p;
        if (!AimPoint(e, &p)) continue;
        float d = glm::length(p - eye);
        if (d >= kMaxSightDistance) continue;
        // In sight: the first solid thing along the line belongs to this enemy.
        RaycastHit hit;
        if (!Physics::Raycast(eye, glm::normalize(p - eye), &hit, d + 1.f)) continue;
        Collider* c = hit.collider.Get();
        if (!c || c->GetObject()->GetComponentInParent<EnemyController>() != e) continue;
        // Men with dynamite on them come running to blow up: they go first.
        const EnemyStats* stats = e->enemyStats.Get();
        const EnemyTypes type = stats ? stats->enemyType : EnemyTypes::Meele;
        const float urgency = type == EnemyTypes::Explode ? 0.4f : 1.f;
        seen.emplace_back(d * urgency, e);
    }
    std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<EnemyController*> out;
    for (auto& [d, e] : seen) out.push_back(e);
    return out;
}

Object* Bot::BottleInSight(World& world) const {
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    const vec3 eye = cam->transform().Position();
    Object* best = nullptr;
    float bestD = kMaxSightDistance;
    for (Explosive* e : world.FindObjectsOfType<Explosive>()) {
        Molotof* m = e->molotof.Get();
        if (!m || !m->molotof || !m->molotof->ActiveInHierarchy()) continue;  // burst already
        const vec3 p = e->transform().Position();
        const float d = glm::length(p - eye);
        if (d >= bestD || d < 1.f) continue;
        RaycastHit hit;
        if (!Physics::Raycast(eye, glm::normalize(p - eye), &hit, d + 1.f)) continue;
        if (!hit.collider || hit.collider->GetObject() != e->GetObject()) continue;
        best = e->GetObject();
        bestD = d;
    }
    return best;
}

EnemyController* Bot::PickTarget(World& world) {
    auto seen = EnemiesInSight(world);
    return seen.empty() ? nullptr : seen.front();
}

bool Bot::TapButton(World& world, Object* o) {
    if (!o || !o->ActiveInHierarchy() || Time::RealTime() < nextActionAt_) return false;
    auto* b = o->GetComponent<Button>();
    if (b && !b->IsInteractable()) return false;
    vec2 c;
    if (!UiScreenCenter(o, &c)) return false;
    if (hand_ == Hand::Dragging) Release();
    Press(c);
    hand_ = Hand::Pressing;
    nextActionAt_ = Time::RealTime() + kTapGap;
    return true;
}

bool Bot::TakeCover(World& world) {
    // Hurt and the area offers cover: duck for a moment, then come out and fight on.
    PlayerController* pc = PlayerController::instance.Get();
    auto* buttons = world.FindObjectOfType<CoverButtons>(true);
    auto* health = pc ? pc->GetObject()->GetComponentInChildren<PlayerHealth>(true) : nullptr;
    if (!pc || !buttons || !health) return false;
    if (pc->inCover) {
        if (Time::RealTime() >= coverUntil_ && buttons->coverOutButton &&
            TapButton(world, buttons->coverOutButton->GetObject()))
            nextCoverAt_ = Time::RealTime() + 4.0;  // fight a while before hiding again
        return true;
    }
    if (!pc->canCover || health->playerHealth >= kHurt || !buttons->coverInButton) return false;
    if (Time::RealTime() < nextCoverAt_) return false;
    if (!TapButton(world, buttons->coverInButton->GetObject())) return false;
    coverUntil_ = Time::RealTime() + 1.5;
    return true;
}

bool Bot::ReloadWhenQuiet(World& world, bool targetInSight) {
    WeaponController* gun = WeaponController::instance.Get();
    auto* hud = world.FindObjectOfType<BulletSystem>();
    if (!gun || !hud || !hud->reloadButton || targetInSight || gun->isReloading) return false;
    if (gun->currentBullet * 2 >= gun->bulletCount) return false;
    return TapButton(world, hud->reloadButton->GetObject());
}

bool Bot::FindCrowd(World& world, vec3* centre) const {
    // Three or more in sight, close together.
    auto seen = EnemiesInSight(world);
    if (seen.size() < 3) return false;
    vec3 c(0);
    for (auto* e : seen) c += e->transform().Position();
    c /= static_cast<float>(seen.size());
    for (auto* e : seen)
        if (glm::length(e->transform().Position() - c) > kCrowdRadius) return false;
    *centre = c;
    return true;
}

bool Bot::ThrowDynamite(World& world) {
    WeaponController* gun = WeaponController::instance.Get();
    if (!gun) return false;
    auto* button = world.FindObjectOfType<DynamiteSkillButton>();
    if (!throwing_) {
        vec3 centre;
        if (gun->DynamiteCount <= 0 || !FindCrowd(world, &centre)) return false;
        if (!button || !TapButton(world, button->GetObject())) return false;
        throwing_ = true;
        throwAt_ = centre;
        throwStartedAt_ = Time::RealTime();
        return true;
    }
    if (!gun->isDynamiteUsing) {  // thrown (or put away)
        throwing_ = false;
        return false;
    }
    auto* stick = world.FindObjectOfType<Dynamite>();
    auto* predictor = world.FindObjectOfType<TrajectoryPredictor>();
    Camera* cam = Camera::Main();
    if (!stick || !cam) return true;
    if (hand_ == Hand::Free) {
        // Before the press: the crowd may have been shot down or broken up, or the bot is hurt
        // where it could hide. The TNT button, pressed again, puts the stick away and brings
        // the gun back (cover needs the gun in hand).
        vec3 centre;
        const bool crowd = FindCrowd(world, &centre);
        if (crowd) throwAt_ = centre;
        if (!crowd || WantsCover()) {
            if (button && TapButton(world, button->GetObject())) throwing_ = false;
            return true;
        }
        vec2 p;
        if (Time::RealTime() >= nextActionAt_ && FreePoint(world, &p)) {
            Press(p);
            hand_ = Hand::Dragging;
            heldSince_ = Time::RealTime();
        }
        return true;
    }
    if (Time::RealTime() - heldSince_ > kArcGiveUpSeconds) {  // could not find the arc: let go
        Release();
        throwing_ = false;
        return true;
    }
    // Steer by the landing marker the game shows: turn towards the crowd and, once the arc is
    // up, lift or drop the view until the marker lands among them, then let go. The view
    // moves by the clock (degrees a second), so it settles alike at any frame rate.
    const float power = DegreesPerPixel(world);
    const vec3 eye = cam->transform().Position();
    const float dYaw = math::DeltaAngle(Yaw(cam->transform().Forward()), Yaw(throwAt_ - eye));
    const float maxStep = kArcPitchRate * frameSeconds_;
    float dPitch = 0.f;
    bool landed = false;
    if (!stick->isPrepared) {
        dPitch = 0.f;  // the hand is still drawing back: no arc to go by yet
    } else if (predictor && predictor->hitMarker && predictor->hitMarker->ActiveInHierarchy()) {
        const vec3 m = predictor->hitMarker->transform().Position();
        const float far = glm::length(vec2(m.x - eye.x, m.z - eye.z));
        const float want = glm::length(vec2(throwAt_.x - eye.x, throwAt_.z - eye.z));
        // Too far: look down a little (pitch grows downwards).
        dPitch = std::clamp((far - want) * kArcPitchGain * frameSeconds_, -maxStep, maxStep);
        landed = std::abs(far - want) < kLandedWithin;
    } else {
        dPitch = maxStep;  // the arc lands nowhere in reach: it flies too high, look lower
    }
    MoveTo(pointer_ + vec2(dYaw / power, -dPitch / power));
    // Enemies keep shooting while the stick is steered: after a moment it goes anyway.
    const bool hurry = Time::RealTime() > throwStartedAt_ + kThrowHurrySeconds;
    if (stick->isPrepared && ((landed && std::abs(dYaw) < 2.f) || hurry)) {
        Release();
        nextActionAt_ = Time::RealTime() + 0.3;
    }
    return true;
}

bool Bot::WantsCover() const {
    const PlayerController* pc = PlayerController::instance.Get();
    auto* health = pc ? pc->GetObject()->GetComponentInChildren<PlayerHealth>(true) : nullptr;
    return pc && health && pc->canCover && !pc->lockCover && health->playerHealth < kHurt &&
           Time::RealTime() >= nextCoverAt_;
}

bool Bot::WatchAd(World& world) {
    AdsStandIn* ads = world.FindSystem<AdsStandIn>();
    Object* shown = ads ? ads->ShownAd() : nullptr;
    if (!shown) {
        watchingAd_ = false;
        return false;
    }
    if (!watchingAd_) {  // a new ad: hands off the game, watch it from the start
        watchingAd_ = true;
        ++adsWatched_;
        if (hand_ == Hand::Dragging) Release();
        nextActionAt_ = Time::RealTime() + kTapGap;
    }
    auto* view = shown->GetComponentInChildren<AdsHouseAdView>();
    Button* close = view ? view->closeButton.Get() : nullptr;
    if (close) TapButton(world, close->GetObject());  // shown once the reward is earned
    return true;
}

bool Bot::TakeDynamiteAdOffer(World& world) {
    WeaponController* gun = WeaponController::instance.Get();
    if (!gun || gun->DynamiteCount > 0 || throwing_ || Time::RealTime() < nextAdOfferAt_)
        return false;
    auto* offer = world.FindObjectOfType<DynamiteIncreaseUI>();
    Button* ad = offer ? offer->rvBuy.Get() : nullptr;
    if (!ad || !TapButton(world, ad->GetObject())) return false;
    // With no ad ready the tap is only a click: try again a while later.
    nextAdOfferAt_ = Time::RealTime() + kAdOfferGap;
    return true;
}

void Bot::Fight(World& world) {
    PlayerController* pc = PlayerController::instance.Get();
    WeaponController* gun = WeaponController::instance.Get();
    Camera* cam = Camera::Main();
    if (!pc || !gun || !cam || pc->isDeath) return;
    if (ThrowDynamite(world)) return;
    if (TakeCover(world)) return;
    auto* combat = pc->GetObject()->GetComponent<StopActionCombat>();
    const bool inCombat = combat && combat->IsActiveAndEnabled() && !pc->inCover;
    if (!inCombat) {
        if (hand_ == Hand::Dragging) Release();
        target_ = nullptr;
        TakeDynamiteAdOffer(world);  // between stops: nothing to miss while it plays
        return;
    }
    // A bottle in the air burns where it lands: shoot it down first.
    Object* bottle = BottleInSight(world);
    if (bottle != bottle_.Get()) {
        bottle_ = bottle;
        aimedSince_ = -1;
    }
    EnemyController* enemy = target_.Get();
    if (!enemy || enemy->isDeath) {
        enemy = PickTarget(world);
        target_ = enemy;
        if (!bottle) aimedSince_ = -1;
    }
    if (!enemy && !bottle) {
        if (hand_ == Hand::Dragging) Release();
        if (!ReloadWhenQuiet(world, false)) TakeDynamiteAdOffer(world);
        return;
    }
    const float power = DegreesPerPixel(world);
    const double now = Time::RealTime();
    if (hand_ == Hand::Free) {
        if (now < nextActionAt_) return;
        vec2 p;
        if (!FreePoint(world, &p)) return;
        Press(p);
        hand_ = Hand::Dragging;
        heldSince_ = now;
        return;
    }
    vec3 aim;
    if (bottle)
        aim = bottle->transform().Position();
    else if (!AimPoint(enemy, &aim))
        return;
    Object* aimed = bottle ? bottle : enemy->GetObject();
    const vec3 eye = cam->transform().Position();
    const vec3 f = cam->transform().Forward();
    const float dYaw = math::DeltaAngle(Yaw(f), Yaw(aim - eye));
    const float dPitch = math::DeltaAngle(Pitch(f), Pitch(aim - eye));
    // The view follows the finger: yaw grows with x, pitch falls as y grows. The finger goes
    // where the target will be when the view gets there, a frame from now, as a person leads
    // a moving target; aiming at where it was would trail a fast bottle by a frame's flight
    // and miss it more the lower the frame rate.
    const vec3 ahead = aim + TrackVelocity(aimed, aim) * frameSeconds_;
    const float leadYaw = math::DeltaAngle(Yaw(f), Yaw(ahead - eye));
    const float leadPitch = math::DeltaAngle(Pitch(f), Pitch(ahead - eye));
    MoveTo(pointer_ + vec2(leadYaw / power, -leadPitch / power));
    // The shot flies from the view as it is now (a lifted finger turns nothing).
    const bool onTarget = std::abs(dYaw) < kAimTolerance && std::abs(dPitch) < kAimTolerance;
    if (!onTarget) {
        aimedSince_ = -1;
        if (now - heldSince_ > kGiveUpSeconds) Release();  // take a new grip
        return;
    }
    if (aimedSince_ < 0) aimedSince_ = now;
    if (gun->currentShootStyle == ShootType::Automatic) return;  // held: the gun keeps firing
    // Lift to fire once the view has settled and the gun is up again by the coming frame,
    // counted in seconds, so the bot shoots as often at any frame rate.
    const double shotAt = now + frameSeconds_;
    const double gameShotAt = Time::GameTime() + frameSeconds_ * Time::TimeScale();
    if (shotAt - aimedSince_ >= kSettleSeconds && gun->CanShootAt(gameShotAt)) {
        Release();
        nextActionAt_ = now + 0.05;
    }
}

float Bot::DegreesPerPixel(World& world) const {
    // The same finger movement turns the view less on a taller screen.
    auto* rig = world.FindObjectOfType<FPSCameraController>();
    const float perPixel = rig ? rig->DegreesPerPixel() : 0.f;
    return perPixel > 0 ? perPixel : 0.05f;
}

vec3 Bot::TrackVelocity(Object* target, const vec3& point) {
    const double t = Time::GameTime();
    vec3 velocity(0.f);
    if (target == tracked_.Get() && t > trackedAt_)
        velocity = (point - trackedPoint_) / static_cast<float>(t - trackedAt_);
    tracked_ = target;
    trackedPoint_ = point;
    trackedAt_ = t;
    return velocity;
}

}  // namespace app

/*
 * Runs one scoped shot at a time as a chain of timed routines. GetAim starts ShootSystem, which
 * sets canBreak once the scope is up; Update then waits for a lift and calls OneShoot, which casts
 * the ray and starts ShootFinish; that zooms out and hands over to CoolDown, which makes the rifle
 * ready again. Two flags carry the state between the steps: canBreak means the scope is up, and
 * canShoot, while true, blocks firing. The cover events run alongside and share the scope button
 * with this chain.
 */
#include "player/SniperCombat.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "enemies/EnemyHitPoint.h"
#include "enemies/ShootableObject.h"
#include "hud/UIManager.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "player/FPSCameraController.h"
#include "player/PlayerController.h"
#include "player/StopActionCombat.h"
#include "props/Barrel.h"
#include "weapons/Explosive.h"

using namespace platform;

RAILSHOT_COMPONENT(SniperCombat) {
    t.Field("sniperAnimator", &SniperCombat::sniperAnimator)
        .Field("sniperObject", &SniperCombat::sniperObject)
        .Field("arm", &SniperCombat::arm)
        .Field("ShootSound", &SniperCombat::ShootSound)
        .Field("zoomSound", &SniperCombat::zoomSound)
        .Field("aimUI", &SniperCombat::aimUI)
        .Field("closedAimUI", &SniperCombat::closedAimUI)
        .Field("bulletImpactTemplate", &SniperCombat::bulletImpactTemplate)
        .Field("virtualCamera", &SniperCombat::virtualCamera)
        .Field("fPSCameraController", &SniperCombat::fPSCameraController)
        .Field("bloodFX", &SniperCombat::bloodFX)
        .Field("bloodAttachTemplate", &SniperCombat::bloodAttachTemplate);
    t.Op("GetAim", &SniperCombat::GetAim)
        .Op("CoverIn", &SniperCombat::CoverIn)
        .Op("CoverOut", &SniperCombat::CoverOut);
}

namespace {
void Show(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.Get()) obj->SetActive(shown);
}
Button* ScopeButton() {
    UIManager* ui = UIManager::instance.Get();
    Object* o = ui ? ui->sniperButton.Get() : nullptr;
    return o ? o->GetComponent<Button>() : nullptr;
}
}  // namespace

void SniperCombat::OnEnable() {
    Show(closedAimUI, false);
    UIManager* ui = UIManager::instance.Get();
    if (ui) ui->CloseDynamiteButton();
    EventManager::OnCoverIn.Subscribe(this, &SniperCombat::CoverIn);
    EventManager::OnCoverExit.Subscribe(this, &SniperCombat::CoverOut);
    if (PlayerController* pc = PlayerController::instance.Get()) pc->lockReload = true;
    if (ui) ui->CloseReloadButton();
    // The HUD's scope button brings the scope up.
    if (Button* b = ScopeButton()) {
        // Removing the handler first keeps it subscribed once however often the mode is enabled; a
        // doubled handler would start two ShootSystem routines per tap.
        b->onClick.Unsubscribe(this, &SniperCombat::GetAim);
        b->onClick.Subscribe(this, &SniperCombat::GetAim);
    }
    SetScopeButton(true);
}

void SniperCombat::OnDisable() {
    EventManager::OnCoverIn.Unsubscribe(this, &SniperCombat::CoverIn);
    EventManager::OnCoverExit.Unsubscribe(this, &SniperCombat::CoverOut);
    if (Button* b = ScopeButton()) b->onClick.Unsubscribe(this, &SniperCombat::GetAim);
}

void SniperCombat::SetScopeButton(bool shown) {
    UIManager* ui = UIManager::instance.Get();
    if (!ui) return;
    if (shown)
        ui->SniperButtonOpen();
    else
        ui->SniperButtonClose();
}

void SniperCombat::SetFieldOfView(float fov) {
    Camera* cam = virtualCamera.Get();
    // Without a camera set in the scene, the zoom acts on the main camera, the one OneShoot casts
    // through.
    if (!cam) cam = Camera::Main();
    if (cam) cam->fieldOfView = fov;
}

void SniperCombat::Update() {
    if (coverIn) return;
    GameManager* game = GameManager::instance.Get();
    if (!game || !game->isGamePlayable || !game->isGameStart) return;
    // A finger held on a HUD button until the scope is up and lifted there must not fire.
    if (StopActionCombat::PointerOverUI()) return;
    // canBreak stays true through the zoom-out, so canShoot is what stops a second lift from
    // firing in that half second.
    if (StopActionCombat::LiftedThisFrame() && !canShoot && canBreak) OneShoot();
}

void SniperCombat::GetAim() {
    StartRoutine(ShootSystem());
    if (AudioSource* s = zoomSound.Get()) s->Play();
    if (FPSCameraController* rig = fPSCameraController.Get())
        rig->ChangeSensivity(kScopeSensitivity);
    EventManager::OnButtonClick.Raise();
    if (PlayerController* pc = PlayerController::instance.Get()) pc->lockCover = true;
    if (UIManager* ui = UIManager::instance.Get()) ui->CloseCoverButtons();
}

Routine SniperCombat::ShootSystem() {
    if (Animator* a = sniperAnimator.Get()) a->SetBool("Aim", true);
    // Hidden before the wait, so a second tap cannot start another scope-up while this one runs.
    SetScopeButton(false);
    co_await Wait(kScopeSeconds);
    Show(sniperObject, false);
    SetFieldOfView(kScopedFov);
    Show(arm, false);
    Show(aimUI, true);
    // Set last: a lift during the 0.5 s wait fires nothing, and the finger has to be lifted again
    // once the overlay shows.
    canBreak = true;
}

void SniperCombat::OneShoot() {
    if (AudioSource* s = ShootSound.Get()) s->Play();
    // The shot's listeners react as to any shot; the weapon controller counts no cartridge.
    EventManager::OnShoot.Raise();
    if (Camera* cam = Camera::Main())
        PerformRaycast(cam->ScreenPointToRay(StopActionCombat::ScreenCenter()));
    else
        Log::Warning("SniperCombat: no main camera to shoot through");
    StartRoutine(ShootFinish());
    // Blocks firing for about 2 s: 0.5 s of zoom-out in ShootFinish, then 1.5 s in CoolDown, which
    // clears it.
    canShoot = true;
    // Cover is unlocked at the shot itself, but its buttons only return after the zoom-out, in
    // ShootFinish.
    if (PlayerController* pc = PlayerController::instance.Get()) pc->lockCover = false;
}

void SniperCombat::PerformRaycast(const Ray& ray) {
    RaycastHit hit;
    if (Physics::Raycast(ray, &hit)) HandleRaycastHit(hit);
}

void SniperCombat::HandleRaycastHit(const RaycastHit& hit) {
    Object* target = hit.object();
    if (!target) return;
    // Each test is independent of the others, in this order.
    if (EnemyHitPoint* point = target->GetComponent<EnemyHitPoint>()) {
        StartRoutine(InstantiateBloodEffect(hit));
        // Both damage values are the same, so it makes no difference which one the hit point
        // applies.
        point->Hit(kEnemyDamage, kEnemyDamage);
    }
    if (Explosive* bottle = target->GetComponent<Explosive>()) bottle->Explode();
    if (ShootableObject* prop = target->GetComponent<ShootableObject>()) prop->Shoot();
    // Not yet: a boss's hit point comes here once bosses exist:
    //   BossHitPoint: StartRoutine(InstantiateBloodEffect(hit)), then Hit(kBossDamage,
    //   kBossDamage).
    if (Barrel* barrel = target->GetComponentInParent<Barrel>()) barrel->Explosive();
    // Looked up once, on the first hit that gets this far, then kept. A negative result turns wall
    // impacts off.
    static const int wall = Layers::NameToLayer("Wall");
    if (wall >= 0 && target->Layer() == wall && bulletImpactTemplate && GetWorld())
        GetWorld()->Instantiate(*bulletImpactTemplate.Get(), hit.point,
                                math::LookRotation(hit.normal));
}

// The hit is taken by value because the caller's RaycastHit is gone by the time the delay ends.
Routine SniperCombat::InstantiateBloodEffect(RaycastHit hit) {
    co_await Wait(StopActionCombat::kBloodDelay);
    // effectIdx lives in the component so that the splashes go on in turn from shot to shot: with
    // two of them, 0, 1, then back to 0.
    StopActionCombat::SpawnBlood(GetWorld(), hit, bloodFX, bloodAttachTemplate, &effectIdx,
                                 &bloodDirection);
}

Routine SniperCombat::ShootFinish() {
    FPSCameraController* rig = fPSCameraController.Get();
    if (rig) rig->SetEnabled(false);
    co_await Wait(kZoomOutSeconds);
    // Fetched again because the rig may have been destroyed during the wait. The reset undoes the
    // scope sensitivity set by GetAim.
    if ((rig = fPSCameraController.Get())) {
        rig->ResetSensivity();
        // The shot may have cleared the area: the walk has closed combat meanwhile, and the
        // view stays off until the next area opens it.
        auto* stopAction = GetComponent<StopActionCombat>();
        if (!stopAction || stopAction->Enabled()) rig->SetEnabled(true);
    }
    if (UIManager* ui = UIManager::instance.Get()) ui->OpenCoverButtons();
    SetFieldOfView(kNormalFov);
    Show(aimUI, false);
    Show(sniperObject, true);
    Show(arm, true);
    if (Animator* a = sniperAnimator.Get()) {
        a->SetTrigger("Shoot");
        a->SetBool("Aim", false);
    }
    canBreak = false;
    StartRoutine(CoolDown());
}

Routine SniperCombat::CoolDown() {
    co_await Wait(kRecoverSeconds);
    canShoot = false;
    // In cover the button stays hidden and CoverOut shows it later. Whichever ends last, cover or
    // recovery, brings it back: after a shot at 0 s, leaving cover at 1.2 s leaves it to this line
    // at about 2 s, while leaving at 3 s shows it at once.
    if (!coverIn) SetScopeButton(true);
}

void SniperCombat::CoverIn() {
    if (Animator* a = sniperAnimator.Get()) a->SetBool("Cover", true);
    // Stops Update from firing, but a ShootFinish or CoolDown already under way runs on to its
    // end.
    coverIn = true;
    SetScopeButton(false);
}

void SniperCombat::CoverOut() {
    if (Animator* a = sniperAnimator.Get()) a->SetBool("Cover", false);
    coverIn = false;
    // While the rifle is still recovering, the button is left to CoolDown, or a tap could raise
    // the scope before a shot is possible.
    if (!canShoot) SetScopeButton(true);
}

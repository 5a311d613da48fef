#include "weapons/Dynamite.h"

#include "hud/UIManager.h"
#include "platform/input/Input.h"
#include "platform/scene/Registry.h"
#include "platform/ui/EventSystem.h"
#include "weapons/TrajectoryManager.h"
#include "weapons/WeaponController.h"

using namespace platform;

RAILSHOT_COMPONENT(Dynamite) {
    t.Field("animator", &Dynamite::animator);
    t.Field("sound", &Dynamite::sound);
    t.Op("PrepareFinish", &Dynamite::PrepareFinish);
    t.Op("ThrowDynamite", &Dynamite::ThrowDynamite);
    t.Op("SpawnDynamite", &Dynamite::SpawnDynamite);
    t.Op("DynamiteClose", &Dynamite::DynamiteClose);
}

namespace {

struct Press {
    bool down = false;  // went down this frame
    bool up = false;    // was released this frame
};

// The shooting rules: finger 0 on touch devices, the primary button otherwise; a finger or
// pointer over a UI element is not seen at all.
Press ReadPress() {
    Press p;
    if (Input::TouchSupported()) {
        if (Input::TouchCount() == 0) return p;
        const Touch touch = Input::GetTouch(0);
        if (IsPointerOverUI(touch.fingerId)) return p;
        p.down = touch.phase == TouchPhase::Began;
        p.up = touch.phase == TouchPhase::Ended;
        return p;
    }
    if (IsPointerOverUI(-1)) return p;
    p.down = Input::GetMouseButtonDown(0);
    p.up = Input::GetMouseButtonUp(0);
    return p;
}

}  // namespace

void Dynamite::Awake() {
    if (!animator) animator = GetObject()->GetComponentInChildren<Animator>(true);
}

void Dynamite::Update() {
    const Press press = ReadPress();
    if (press.down) {
        held_ = true;
        if (!isPrepared) Prepare();
    }
    if (press.up) {
        held_ = false;
        if (isPrepared && !isThrowed) ThrowDynamite();
    }
}

void Dynamite::Prepare() {
    isThrowed = false;
    if (Animator* a = animator.Get()) {
        a->SetTrigger("Prepare");
    } else {
        // No hand to animate: the stick is ready at once.
        PrepareFinish();
    }
}

void Dynamite::PrepareFinish() {
    // Released before the hand was ready: nothing is shown, the next press starts over.
    if (!held_) return;
    if (TrajectoryManager* m = TrajectoryManager::Instance()) m->OpenTrajectory();
    isPrepared = true;
}

void Dynamite::ThrowDynamite() {
    isThrowed = true;
    if (Animator* a = animator.Get()) a->SetTrigger("Shoot");
    TrajectoryManager* manager = TrajectoryManager::Instance();
    if (manager) {
        manager->Throw();
        manager->CloseTrajectory();
    }
    WeaponController* weapons = WeaponController::instance.Get();
    if (weapons) {
        weapons->DynamiteCount -= 1;
        weapons->DynamiteText();
        weapons->DynamiteClose();  // hides this object: OnDisable runs here
    }
    // The button comes back if sticks remain.
    if (UIManager* ui = UIManager::instance.Get()) ui->OpenDynamiteButton();
    isPrepared = false;
    if (AudioSource* s = sound.Get()) s->Stop();
}

void Dynamite::OnDisable() {
    // Put away mid-throw (a cancel): the arc must not stay up over the gun.
    if (isPrepared)
        if (TrajectoryManager* m = TrajectoryManager::Instance()) m->CloseTrajectory();
    isPrepared = false;
    held_ = false;
    if (AudioSource* s = sound.Get()) s->Stop();
}

void Dynamite::SpawnDynamite() {
    Invoke(kSpawnCloseDelay, [this] { DynamiteClose(); });
}

void Dynamite::DynamiteClose() {
    if (WeaponController* w = WeaponController::instance.Get()) w->DynamiteClose();
}

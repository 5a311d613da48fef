#include "weapons/Molotof.h"

#include "core/EventManager.h"
#include "enemies/EnemyExplosive.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"
#include "player/BreakableCover.h"
#include "player/PlayerController.h"

using namespace platform;

RAILSHOT_COMPONENT(Molotof) {
    t.Field("molotofTransform", &Molotof::molotofTransform);
    t.Field("molotof", &Molotof::molotof);
    t.Field("molotofBreak", &Molotof::molotofBreak);
    t.Field("damage", &Molotof::damage);
    t.Op("AssignFlightTween", &Molotof::AssignFlightTween);
    t.Op("OnComplete", &Molotof::OnComplete);
    t.Op("Explode", &Molotof::Explode);
    t.Op("PlayerLeave", &Molotof::PlayerLeave);
}

void Molotof::OnEnable() {
    EventManager::OnPlayerExitStopArea.Subscribe(this, &Molotof::PlayerLeave);
}

void Molotof::OnDisable() {
    EventManager::OnPlayerExitStopArea.Unsubscribe(this, &Molotof::PlayerLeave);
}

void Molotof::AssignFlightTween(Object* flying) {
    molotofTransform = flying;
}

void Molotof::PlayerLeave() {
    playerLeave = true;
}

void Molotof::OnComplete() {
    // Already burst in the air: the landing never happens.
    if (exploded_) return;
    Explode();
    PlayerController* player = PlayerController::instance.Get();
    if (!player) return;
    // The player walked on meanwhile: the fire lands where nobody stands.
    if (!playerLeave) player->DamagePlayer(damage);
    if (player->inCover)
        if (auto* cover = dynamic_cast<BreakableCover*>(player->breakableCover.Get()))
            cover->Break();
}

void Molotof::Explode() {
    // A shotgun's pellets, or a shot in the landing frame, reach a bottle more than once; it
    // bursts (and hurts) once.
    if (exploded_) return;
    exploded_ = true;
    if (Object* flying = molotofTransform.Get())
        Tweens::Kill(flying, false, TweenProperty::Position | TweenProperty::Rotation);
    // The burst's own blast: enemies in its radius die by explosion, the player in it takes
    // its damage.
    if (auto* blast = GetComponent<EnemyExplosive>()) blast->Explosive();
    if (Object* fire = molotofBreak.Get()) {
        fire->transform().SetParent(nullptr, true);
        fire->SetActive(true);
    }
    if (Object* bottle = molotof.Get()) bottle->SetActive(false);
    Destroy(GetObject(), kRemoveDelay);
}

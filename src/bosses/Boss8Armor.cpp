/*
 * Counts the hits on one plate and, at the last, reports to the boss and swaps the plate for what
 * lay beneath. The boss counts broken plates, so each one must report only once.
 */
#include "bosses/Boss8Armor.h"

#include "bosses/Boss8.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(Boss8Armor) {
    t.Field("ShootCount", &Boss8Armor::ShootCount);
    t.Field("skinnedMeshRenderer", &Boss8Armor::skinnedMeshRenderer);
    t.Field("boss8", &Boss8Armor::boss8);
    t.Field("crackedObj", &Boss8Armor::crackedObj);
    t.Field("colliderOpen", &Boss8Armor::colliderOpen);
    t.Field("hitColor", &Boss8Armor::hitColor);
    t.Op("BreakObj", &Boss8Armor::BreakObj);
}

void Boss8Armor::Awake() {
    // The list is built once and serves both Capture and every later Flash, so the two work on the
    // same renderers.
    renderers_ = {skinnedMeshRenderer};
    flash_.Capture(renderers_);
}

void Boss8Armor::BreakObj() {
    // A broken plate is gone; pellets of the breaking blast that arrive after it change nothing.
    if (ShootCount >= kHitsToBreak) return;
    ShootCount += 1;
    flash_.Flash(renderers_, hitColor, 0.1f, 0.2f);
    // With kHitsToBreak at 6, hits 1 to 5 stop here after the flash.
    if (ShootCount < kHitsToBreak) return;
    if (Boss8* boss = boss8.Get()) boss->ArmorBreak();
    if (Object* piece = crackedObj.Get()) piece->SetActive(true);
    if (Renderer* mesh = skinnedMeshRenderer.Get()) mesh->SetEnabled(false);
    if (Object* open = colliderOpen.Get()) open->SetActive(true);
    for (Collider* c : GetObject()->GetComponents<Collider>()) c->SetEnabled(false);
    GetObject()->SetActive(false);
}

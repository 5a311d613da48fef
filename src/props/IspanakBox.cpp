/*
 * Breaks a box on its first shot by swapping the whole mesh for the cracked object, then reports
 * the kill and, for the prize box, tells the RandomFindBox in the world.
 */
#include "props/IspanakBox.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "props/RandomFindBox.h"

using namespace platform;

RAILSHOT_COMPONENT(IspanakBox) {
    t.Field("rightBox", &IspanakBox::rightBox)
        .Field("crackedBox", &IspanakBox::crackedBox)
        .Field("meshRenderer", &IspanakBox::meshRenderer);
    t.Op("Shoot", &IspanakBox::Shoot);
}

void IspanakBox::Shoot() {
    // A broken box is broken once (and counted once).
    if (broken_) return;
    // Set before the event is raised, so a Shoot() coming back from a listener returns at once.
    broken_ = true;
    if (MeshRenderer* mesh = meshRenderer.Get()) mesh->SetEnabled(false);
    if (Object* cracked = crackedBox.Get()) cracked->SetActive(true);
    EventManager::OnKillEnemy.Raise();
    // An ordinary box ends here: broken and counted, without Found().
    if (!rightBox) return;
    if (World* w = GetWorld())
        if (RandomFindBox* game = w->FindObjectOfType<RandomFindBox>()) game->Found();
}

/*
 * Turns the stored outfit selection into what the player wears. Awake listens to the catalog's
 * notification, and both that listener and StartOutfit end in SetOutfit, which reads the selection
 * afresh each time. SetOutfit finds the holder for the current gun, chooses the look, and swaps
 * the holder's child by comparing names, so repeated calls are cheap. Health is set last, whether
 * or not there is a holder to dress.
 */
#include "outfits/OutfitManager.h"

#include <algorithm>

#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "weapons/WeaponManager.h"

RAILSHOT_COMPONENT(OutfitManager) {
    t.Field("outfitList", &OutfitManager::outfitList);
    t.Op("StartOutfit", &OutfitManager::StartOutfit);
}

namespace {
// The dressed look is one child of the holder, named after its template.
std::string DressedName(const platform::TemplateRef& look) {
    // A template named "a/b" gives "Outfit a.b". SetOutfit compares this name with the children's
    // names, so it must come out the same for the same template.
    std::string name = "Outfit " + look.name;
    std::replace(name.begin(), name.end(), '/', '.');  // object paths split at "/"
    return name;
}
}  // namespace

void OutfitManager::Awake() {
    instance = this;
    outfitData = OutfitData::Load();
    outfitData->OnSelectOutfit.Subscribe(this, &OutfitManager::SelectOutfit);
    subscribed_ = true;
}

void OutfitManager::OnDestroy() {
    // The flag is set only after Awake has loaded the catalog, so outfitData is not touched here
    // when Awake never ran.
    if (subscribed_) outfitData->OnSelectOutfit.Unsubscribe(this, &OutfitManager::SelectOutfit);
    subscribed_ = false;
    // Another manager may have taken over the slot in its own Awake, and that one must stay.
    if (instance.Get() == this) instance = nullptr;
}

void OutfitManager::StartOutfit() {
    SetOutfit();
}

void OutfitManager::SelectOutfit(const Outfit*) {
    SetOutfit();
}

const platform::TemplateRef& OutfitManager::LookFor(const Outfit& outfit, int weaponType) {
    const platform::TemplateRef* special = nullptr;
    if (weaponType == kGaunlet) special = &outfit.meshRendererHandGaunlet;
    if (weaponType == kHandGun) special = &outfit.meshRendererHandGun;
    if (weaponType == kNoodleGun) special = &outfit.meshRendererNoodle;
    return special && *special ? *special : outfit.meshRenderer;
}

platform::Object* OutfitManager::HandsFor(int weaponType) const {
    // Both tests protect the next line: a negative number would turn into a huge size_t, and
    // size() - 1 would wrap on an empty list. With one entry, gun 16 gives min(16, 0) = 0.
    if (outfitList.empty() || weaponType < 0) return nullptr;
    const size_t i = std::min(static_cast<size_t>(weaponType), outfitList.size() - 1);
    return outfitList[i].Get();
}

void OutfitManager::SetOutfit() {
    const WeaponManager* weapons = WeaponManager::instance.Get();
    const int gun = weapons ? static_cast<int>(weapons->currentWeapon) : 0;
    const Outfit& outfit = outfitData->GetSelectedOutfit();
    currentOutfit = &outfit;
    if (platform::Object* hands = HandsFor(gun)) {
        const platform::TemplateRef& look = LookFor(outfit, gun);
        const std::string dressed = DressedName(look);
        // The hands already wear this look: nothing to rebuild.
        bool wearing = false;
        for (size_t i = 0; i < hands->transform().ChildCount(); ++i) {
            platform::Object* child = hands->transform().GetChild(i)->GetObject();
            // A look hidden by an earlier call in the same frame is still among the children.
            // Without this skip it could be taken for the worn look and vanish at the end of the
            // frame.
            if (child->IsDestroying()) continue;
            if (child->Name() == dressed && !wearing) {
                wearing = true;
                continue;
            }
            // Hidden at once, gone at the end of the frame.
            child->SetActive(false);
            GetWorld()->DestroyObject(child);
        }
        if (!wearing && look) {
            if (platform::Object* made = GetWorld()->Instantiate(*look.Get(), hands))
                made->SetName(dressed);
        } else if (!look) {
            platform::Log::Warning("OutfitManager: " + outfit.name + " has no hands to wear");
        }
    }
    // The worn outfit gives the player its health.
    PlayerHealth* health = GetObject()->GetComponent<PlayerHealth>();
    // The player's own object is used only when this one carries no PlayerHealth.
    if (!health)
        if (PlayerController* player = PlayerController::instance.Get())
            health = player->GetObject()->GetComponent<PlayerHealth>();
    if (health) health->playerHealth = outfit.healthValue;
}

#pragma once
// Dresses the player's hands in the worn outfit and gives the player that outfit's health.
// It sits on the player object next to its health. The weapon manager asks it again whenever
// a gun is started or selected (the hands differ with some guns), and it listens for another
// outfit being put on while the level runs.
#include <memory>
#include <string>
#include <vector>

#include "outfits/OutfitData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class OutfitManager : public platform::Component {
public:
    static inline platform::Ref<OutfitManager> instance;

    std::shared_ptr<const OutfitData> outfitData;
    const Outfit* currentOutfit = nullptr;
    // Scene data: where the hands of each gun are dressed, by weapon type number. The rig
    // holds one pair of arms for every gun, so one entry serves them all: a gun past the end
    // of the list uses its last entry.
    std::vector<platform::Ref<platform::Object>> outfitList;

    void Awake() override;
    void OnDestroy() override;

    void StartOutfit();
    // Puts the worn outfit's look for the gun in hand on the hands and sets the player's
    // health to the outfit's.
    void SetOutfit();
    // OnSelectOutfit's listener.
    void SelectOutfit(const Outfit* outfit);

    // The look of `outfit` with the gun of that weapon type number: the gauntlet (16), the
    // hand gun (10) and the noodle gun (19) have their own; any other gun the ordinary one.
    static const platform::TemplateRef& LookFor(const Outfit& outfit, int weaponType);
    // The hands holder of the gun of that weapon type number (null when there is none).
    platform::Object* HandsFor(int weaponType) const;

    static constexpr int kGaunlet = 16;
    static constexpr int kHandGun = 10;
    static constexpr int kNoodleGun = 19;

private:
    bool subscribed_ = false;
};

#pragma once
// One outfit of the shop's carousel: its icon and name, the open or locked background, and
// markers for its state: locked (with its ad progress when ads earn it), worn, selected.
#include <memory>

#include "outfits/OutfitData.h"
#include "outfits/OutfitShopData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class OutfitMarketView : public platform::Component {
public:
    // Scene data (the view template's parts).
    platform::Ref<platform::Image> _bgImage;  // the view's background
    platform::Ref<platform::Image> _outfitIcon;
    platform::Ref<platform::Image> _sleeveIcon;  // the sleeve under the glove (optional)
    std::string _bgLockSprite;
    std::string _bgOpenSprite;
    platform::Color _bgLockColor{0.2f, 0.14f, 0.1f, 1.f};
    platform::Color _bgOpenColor{0.29f, 0.18f, 0.1f, 1.f};
    platform::Ref<platform::Object> _rwIcon;         // earned by watching ads
    platform::Ref<platform::Object> _selectedImage;  // the worn outfit's frame
    platform::Ref<platform::Object> _check;          // the worn outfit
    platform::Ref<platform::Object> _lock;           // not owned
    platform::Ref<platform::Text> _rwCount;          // watched / needed
    platform::Ref<platform::Text> _outfitName;

    platform::Ref<platform::Carousel> _carousel;  // found among the parents
    std::shared_ptr<const OutfitData> _data;
    OutfitShopModel outfitShopModel;

    void SetOutfitInfo(const OutfitShopModel& model);
    void StateControl();
    // The carousel's selection listener.
    void SelectedControl(platform::Object* item);

    const Outfit& GetOutfit() const;
    // Owned: bought, free (an empty buy list) or owned from the start (buy type 3).
    bool IsOwned() const;
    bool IsWorn() const;

    void OnDestroy() override;

    // The stored count of ads watched toward an outfit ("NinjaHandRW").
    static int WatchedCount(OutfitType type);
    static void SetWatchedCount(OutfitType type, int count);

    static constexpr float kCentredScale = 1.15f;

private:
    void InitDatas();
};

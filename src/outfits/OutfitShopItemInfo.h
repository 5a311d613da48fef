#pragma once
// The centred outfit's health bonus: "+ {0}" with the health the player has wearing it.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Text.h"

class OutfitShopItemInfo : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Carousel> _carousel;
    platform::Ref<platform::Text> _health;

    void OnEnable() override;
    void OnDisable() override;
    // The carousel's selection listener.
    void ShowInfo(platform::Object* item);
};

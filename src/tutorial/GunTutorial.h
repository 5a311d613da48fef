#pragma once
// The first-gun lesson, once per player: open the gun shop, swipe to a gun the gold pays for,
// press buy, go back. While it runs the other menu buttons are locked and play cannot start.
// Done once the buy button was pressed ("ISCompletedTutorial" + this object's name = 1).
//
// The lesson begins only when the shop has a gun the player's gold pays for: without one the
// shop could never be left (its back button stays locked until a buy), so it waits for a later
// visit of the menu.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Button;
class Carousel;
}  // namespace platform

class GunTutorial : public platform::Component {
public:
    static constexpr const char* kCompletedKeyPrefix = "ISCompletedTutorial";

    // Scene data.
    platform::Ref<platform::Object> _gunscontent;
    platform::Ref<platform::Carousel> carousel;
    platform::Ref<platform::Button> _button;
    platform::Ref<platform::Button> _buyButton;
    platform::Ref<platform::Button> _backButton;
    platform::Ref<platform::Object> _backButtonIcon;
    std::vector<platform::Ref<platform::Button>> _buttons;

    std::vector<platform::Ref<platform::Button>> _buttonsActive;
    platform::Ref<platform::Object> _target;

    void OnEnable() override;
    void OnDisable() override;

    bool Completed() const;
    std::string CompletedKey() const;
    // The lesson is on: the shop path is the only way.
    bool Running() const { return running_; }

    void ShowSwipeHand();
    void CheckItem(platform::Object* item);
    void Bought();
    void CloseTutorial();

    // A gun of the shop list not owned yet whose gold price the balance covers.
    static bool AffordableGunExists(int gold);

private:
    void Listen(bool on);
    void OnShopButton() { ShowSwipeHand(); }
    bool listening_ = false;
    bool listeningCarousel_ = false;
    bool running_ = false;
};

#pragma once
// One feature button of the main menu (gun shop, outfits, pass, daily bonuses, missions...).
// The button unlocks once "PlayedLevel" >= `_openLevel` - 1 and announces itself once per
// install with a pop-up ("IsShowPopUp" + the button object's name). While locked it wears a
// lock overlay with the unlock hint and its CanvasGroup (dimmed, not interactable) is on, so
// the button's own click actions never run.
//
// Only `_openLevel` (and, for the pop-up's text, `featureName`) need to be authored: a lock
// overlay ("ui/MenuLock"), a CanvasGroup and a pop-up ("ui/MenuPopUp") are made when the
// scene wires none. With `_panel` set, the unlocked button's click also opens that panel.
#include <memory>
#include <string>

#include "core/LevelData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Text;
class CanvasGroup;
class Button;
}  // namespace platform
class GunTutorial;

class MenuButtons : public platform::Component {
public:
    static constexpr const char* kPopUpKeyPrefix = "IsShowPopUp";
    static constexpr const char* kLockTemplate = "ui/MenuLock";
    static constexpr const char* kPopUpTemplate = "ui/MenuPopUp";

    // Scene data.
    int _openLevel = 0;
    std::string featureName;  // the pop-up's headline, "GUN SHOP"
    platform::Ref<platform::Object> _popUp;
    platform::Ref<platform::Object> _panel;
    platform::Ref<platform::Object> _lock;
    platform::Ref<platform::Text> _openLevelText;
    platform::Ref<platform::CanvasGroup> _canvasGroup;
    platform::Ref<GunTutorial> _gunTutorial;
    platform::Ref<platform::Button> _button;

    std::shared_ptr<const LevelData> _levelData;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void OpenPanel();
    void ClosePanel();

    // The pop-up of this button has been shown once.
    bool _ISShowPopUp() const;
    void Set_ISShowPopUp(bool shown) const;
    std::string PopUpKey() const;
    // Evaluated at start: the button is unlocked.
    bool IsUnlocked() const { return unlocked_; }
    static bool Unlocks(int openLevel, int playedLevel) { return playedLevel >= openLevel - 1; }

private:
    void Lock();
    void Unlock();
    void ShowPopUp();
    void ClosePopUp();
    bool unlocked_ = false;
    bool listening_ = false;
};

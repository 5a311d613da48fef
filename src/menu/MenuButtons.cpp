/*
 * Decides whether a menu button is open or locked and connects its click to the panel. Start
 * compares the played levels with _openLevel and calls Unlock or Lock. Unlock announces the
 * feature once, remembered in the prefs, and then calls OnEnable to subscribe the click; Lock
 * shows the lock and dims the button. unlocked_ and listening_ together keep the click subscribed
 * once, and only while the button is enabled and open.
 */
#include "menu/MenuButtons.h"

#include "core/EventManager.h"
#include "menu/BackKeyManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/GunTutorial.h"
#include "tutorial/MainMenuTutorial.h"
#include "tutorial/PopUpCloseControl.h"

using namespace platform;

RAILSHOT_COMPONENT(MenuButtons) {
    t.Field("_openLevel", &MenuButtons::_openLevel)
        .Field("featureName", &MenuButtons::featureName)
        .Field("_popUp", &MenuButtons::_popUp)
        .Field("_panel", &MenuButtons::_panel)
        .Field("_lock", &MenuButtons::_lock)
        .Field("_openLevelText", &MenuButtons::_openLevelText)
        .Field("_canvasGroup", &MenuButtons::_canvasGroup)
        .Field("_gunTutorial", &MenuButtons::_gunTutorial)
        .Field("_button", &MenuButtons::_button);
    t.Op("OpenPanel", &MenuButtons::OpenPanel).Op("ClosePanel", &MenuButtons::ClosePanel);
}

void MenuButtons::Awake() {
    if (!_button) _button = GetComponent<Button>();
}

void MenuButtons::OnEnable() {
    _levelData = LevelData::Load();
    // Runs on each showing and again from Unlock; listening_ stops a second subscription, which
    // would open the panel twice per click.
    if (unlocked_ && !listening_ && _panel && _button) {
        _button->onClick.Subscribe(this, &MenuButtons::OpenPanel);
        listening_ = true;
    }
}

void MenuButtons::OnDisable() {
    if (listening_ && _button) _button->onClick.Unsubscribe(this, &MenuButtons::OpenPanel);
    listening_ = false;
}

// The flag belongs to the object's name: buttons with the same name share it, and a renamed button
// announces its feature again.
std::string MenuButtons::PopUpKey() const {
    return std::string(kPopUpKeyPrefix) + GetObject()->Name();
}

bool MenuButtons::_ISShowPopUp() const {
    return PrefsStore::GetInt(PopUpKey(), 0) == 1;
}

void MenuButtons::Set_ISShowPopUp(bool shown) const {
    PrefsStore::SetInt(PopUpKey(), shown ? 1 : 0);
}

void MenuButtons::Start() {
    // Without level data the count is 0, as for a new player.
    const int played = _levelData ? _levelData->PlayedLevel() : 0;
    if (Unlocks(_openLevel, played))
        Unlock();
    else
        Lock();
}

void MenuButtons::Unlock() {
    unlocked_ = true;
    if (Object* lock = _lock.Get()) lock->SetActive(false);
    // Switching the group off lifts the dimming and the block on input that Lock relies on.
    if (CanvasGroup* group = _canvasGroup.Get()) group->SetEnabled(false);
    if (!_ISShowPopUp()) {
        ShowPopUp();
        Set_ISShowPopUp(true);
        // The pointing hand comes only with the first unlock, and only for a button that has a gun
        // lesson; the lesson itself is enabled below at every unlock.
        if (_gunTutorial)
            if (MainMenuTutorial* hands = MainMenuTutorial::Instance())
                hands->SetClickHand(GetObject(), true);
    }
    if (GunTutorial* lesson = _gunTutorial.Get()) lesson->SetEnabled(true);
    OnEnable();  // the click opens the panel from now on
}

void MenuButtons::Lock() {
    unlocked_ = false;
    Log::Debug("Set Unlock Level : " + std::to_string(_openLevel));
    // A lock from the scene is used as it is; otherwise one is made from the template and kept, so
    // a later call reuses it.
    if (!_lock) {
        if (Object* made =
                GetWorld()->Instantiate(kLockTemplate, vec3(0), quat(1, 0, 0, 0), GetObject())) {
            _lock = made;
            if (!_openLevelText) _openLevelText = made->GetComponentInChildren<Text>(true);
        }
    }
    if (Object* lock = _lock.Get()) lock->SetActive(true);
    char label[64];
    // For _openLevel 5 the label reads "完成LVL5". Even the longest int fits well within the 64
    // bytes.
    std::snprintf(label, sizeof label, "完成LVL%d", _openLevel);
    if (Text* text = _openLevelText.Get()) text->SetText(label);
    // Only a group made here gets these values; one set in the scene keeps its own and is just
    // switched on.
    if (!_canvasGroup) {
        CanvasGroup* group = GetObject()->AddComponent<CanvasGroup>();
        group->alpha = 0.75f;
        group->interactable = false;
        _canvasGroup = group;
    }
    if (CanvasGroup* group = _canvasGroup.Get()) group->SetEnabled(true);
}

void MenuButtons::ShowPopUp() {
    if (!_popUp) {
        // The announcement goes on top of the whole level UI, not inside the button.
        Object* root = GetObject();
        while (root->transform().Parent()) root = root->transform().Parent()->GetObject();
        Object* made = GetWorld()->Instantiate(kPopUpTemplate, vec3(0), quat(1, 0, 0, 0), root);
        // With no template to instantiate, nothing is shown and _popUp stays empty.
        if (!made) return;
        made->SetName("PopUp" + GetObject()->Name());
        if (auto* close = made->GetComponentInChildren<PopUpCloseControl>(true))
            close->_menuButton = GetObject();
        // Only labels on objects named "Feature" are rewritten, and with an empty featureName the
        // template's text stays.
        for (Text* text : made->GetComponentsInChildren<Text>(true))
            if (text->GetObject()->Name() == "Feature" && !featureName.empty())
                text->SetText("<b>" + featureName + "</b>");
        _popUp = made;
    }
    Object* popUp = _popUp.Get();
    if (!popUp) return;
    // Going through the manager both shows the pop-up and lets the back key close it, while the
    // game time runs on.
    if (BackKeyManager* back = BackKeyManager::Instance())
        back->SetUIWithoutTime(popUp);
    else
        popUp->SetActive(true);
}

// The click event is raised even when no panel is set.
void MenuButtons::OpenPanel() {
    if (Object* panel = _panel.Get()) panel->SetActive(true);
    EventManager::OnButtonClick.Raise();
}

void MenuButtons::ClosePanel() {
    if (Object* panel = _panel.Get()) panel->SetActive(false);
    EventManager::OnButtonClick.Raise();
}

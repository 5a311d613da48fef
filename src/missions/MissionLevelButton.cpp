/*
 * Repaints a mission button from the progress held in the mission data. Awake and OnEnable both go
 * through SetLevelInfo, which first puts the button in its locked state and then undoes as much of
 * that as the progress allows. The click subscription follows the same path, so a locked button
 * has no OpenPanel handler. OpenPanel uses the model cached by SetLevelInfo.
 */
#include "missions/MissionLevelButton.h"

#include "missions/MissionController.h"
#include "missions/MissionData.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(MissionLevelButton) {
    t.Field("_button", &MissionLevelButton::_button)
        .Field("_indexText", &MissionLevelButton::_indexText)
        .Field("_icon", &MissionLevelButton::_icon)
        .Field("_check", &MissionLevelButton::_check)
        .Field("_lock", &MissionLevelButton::_lock)
        .Field("_starsPanel", &MissionLevelButton::_starsPanel)
        .Field("_stars", &MissionLevelButton::_stars);
    t.Op("OpenPanel", &MissionLevelButton::OpenPanel);
}

namespace {
void Show(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.Get()) obj->SetActive(shown);
}
}  // namespace

void MissionLevelButton::Awake() {
    SetLevelInfo();
}

void MissionLevelButton::OnEnable() {
    SetLevelInfo();
}

void MissionLevelButton::SetLevelInfo() {
    // The model points into the loaded data, so the shared pointer has to be kept for as long as
    // the model is used.
    if (!_missionData) {
        _missionData = MissionData::Load();
        _missionModel = &_missionData->GetMissionInfo(Index());
    }
    // Reset to a locked button.
    for (const auto& star : _stars) Show(star, false);
    Show(_starsPanel, false);
    Show(_check, false);
    Show(_lock, true);
    if (Text* t = _indexText.Get()) t->GetObject()->SetActive(false);
    if (Image* icon = _icon.Get()) icon->SetSprite(_missionData->GetSprite(0));
    Button* button = _button.Get();
    // Drops the handler of an earlier pass, so showing the button repeatedly does not stack up
    // OpenPanel calls.
    if (button) button->onClick.Unsubscribe(this, &MissionLevelButton::OpenPanel);

    const int played = _missionData->PlayedLevel();
    // With played at 2, buttons 0 to 2 are completed, 3 is next and 4 onwards stay locked.
    const int i = Index();
    // Past the catalog, or past the next mission: locked and inert.
    if (i >= _missionData->GetLevelsCount() || i > played + 1) return;
    if (Text* t = _indexText.Get()) {
        t->SetText(std::to_string(i + 1));
        t->GetObject()->SetActive(true);
    }
    Show(_lock, false);
    if (button) button->onClick.Subscribe(this, &MissionLevelButton::OpenPanel);
    if (i == played + 1) {
        if (Image* icon = _icon.Get()) icon->SetSprite(_missionData->GetSprite(1));
        return;
    }
    if (Image* icon = _icon.Get()) icon->SetSprite(_missionData->GetSprite(2));
    const int stars = _missionModel->StarsCount();
    for (int s = 0; s < stars && s < static_cast<int>(_stars.size()); ++s) Show(_stars[s], true);
    Show(_starsPanel, true);
}

void MissionLevelButton::OpenPanel() {
    if (MissionController* map = MissionController::Instance()) map->OpenPopUp(*_missionModel);
    _missionData->SetPlayingLevel(Index());
}

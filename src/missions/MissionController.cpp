/*
 * Runs the mission map and its pop-up by switching their objects on and off. Awake loads the
 * catalog and connects the buttons, so it has to run before the map is opened. OpenPanel scrolls
 * to the stored progress, OpenPopUp fills in one mission, and OpenMissionLevel hands the scene
 * load to MissionData.
 */
#include "missions/MissionController.h"

#include "missions/MissionData.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(MissionController) {
    t.Base<SingletonBase>();
    t.Field("_panel", &MissionController::_panel)
        .Field("_popUp", &MissionController::_popUp)
        .Field("_openMapButton", &MissionController::_openMapButton)
        .Field("_playButton", &MissionController::_playButton)
        .Field("_closeButton", &MissionController::_closeButton)
        .Field("_exitMapButton", &MissionController::_exitMapButton)
        .Field("_missionName", &MissionController::_missionName)
        .Field("_message", &MissionController::_message)
        .Field("_objective", &MissionController::_objective)
        .Field("_stars", &MissionController::_stars)
        .Field("_content", &MissionController::_content);
    t.Op("OpenPanel", &MissionController::OpenPanel)
        .Op("ClosePopUp", &MissionController::ClosePopUp)
        .Op("CloseMission", &MissionController::CloseMission)
        .Op("OpenMissionLevel", &MissionController::OpenMissionLevel);
}

namespace {
// An unset reference is skipped, so a scene may leave out parts of the map or pop-up.
void Show(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.Get()) obj->SetActive(shown);
}
void SetLabel(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}
}  // namespace

void MissionController::Awake() {
    // When AwakeSingleton answers false, this object loads no catalog and subscribes to no button.
    if (!AwakeSingleton()) return;
    _missionData = MissionData::Load();
    if (Button* b = _playButton.Get())
        b->onClick.Subscribe(this, &MissionController::OpenMissionLevel);
    if (Button* b = _closeButton.Get()) b->onClick.Subscribe(this, &MissionController::ClosePopUp);
    if (Button* b = _exitMapButton.Get())
        b->onClick.Subscribe(this, &MissionController::CloseMission);
    if (Button* b = _openMapButton.Get()) b->onClick.Subscribe(this, &MissionController::OpenPanel);
}

// With 10 missions, played 5 gives 5 / 11.5, about 0.43, and the last index 9 gives about 0.78.
// Before any completion, played is -1 and the result is slightly below 0. The added 1.5 also keeps
// the divisor above zero for an empty catalog.
float MissionController::PivotFor(int played, int count) {
    return static_cast<float>(played) / (static_cast<float>(count) + 1.5f);
}

void MissionController::OpenPanel() {
    if (RectTransform* content = _content.Get()) {
        content->SetPivot(
            vec2(0.5f, PivotFor(_missionData->PlayedLevel(), _missionData->GetLevelsCount())));
        // The content's anchor is the viewport's pivot: no offset from it is local position 0.
        content->SetAnchoredPosition(vec2(0.f));
    }
    Show(_panel, true);
}

// The model is kept by address, not copied, so it must outlive its use here; entries of the
// catalog held by `_missionData` do.
void MissionController::OpenPopUp(const MissionModel& model) {
    // Cleared first, because the mission shown before may have lit more stars than this one will.
    for (const auto& star : _stars) Show(star, false);
    _missionModel = &model;
    SetLabel(_missionName, model.name);
    SetLabel(_message, model.message);
    SetLabel(_objective, model.objective);
    for (int i = 0; i < model.difficulty && i < static_cast<int>(_stars.size()); ++i)
        Show(_stars[static_cast<size_t>(i)], true);
    Show(_popUp, true);
}

void MissionController::ClosePopUp() {
    Show(_popUp, false);
}

void MissionController::CloseMission() {
    Show(_panel, false);
}

// Loads the mission that PlayingLevel names, not the one in `_missionModel`, so the selection must
// be stored before this runs.
void MissionController::OpenMissionLevel() {
    // The load is asynchronous and the map stays on screen meanwhile; these buttons are disabled
    // so that another click cannot start a second load or close the map.
    for (const Ref<Button>& b : {_playButton, _closeButton, _exitMapButton})
        if (Button* button = b.Get()) button->SetInteractable(false);
    if (_missionData->OpenMissionLevel()) return;
    // No such scene: the map stays usable.
    for (const Ref<Button>& b : {_playButton, _closeButton, _exitMapButton})
        if (Button* button = b.Get()) button->SetInteractable(true);
}

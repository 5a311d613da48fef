#pragma once
// The mission map of the main menu and its pop-up. The map opens scrolled towards the
// player's latest mission; a click on an open mission's button shows the pop-up with its
// name, briefing, objective and difficulty stars, and the pop-up's play button loads the
// mission's scene.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class MissionData;
struct MissionModel;

class MissionController : public Singleton<MissionController> {
public:
    // Scene data.
    platform::Ref<platform::Object> _panel;  // the map
    platform::Ref<platform::Object> _popUp;
    platform::Ref<platform::Button> _openMapButton;
    platform::Ref<platform::Button> _playButton;
    platform::Ref<platform::Button> _closeButton;  // closes the pop-up
    platform::Ref<platform::Button> _exitMapButton;
    platform::Ref<platform::Text> _missionName;
    platform::Ref<platform::Text> _message;
    platform::Ref<platform::Text> _objective;
    std::vector<platform::Ref<platform::Object>> _stars;  // difficulty stars
    platform::Ref<platform::RectTransform> _content;      // the map's scrolling content

    std::shared_ptr<const MissionData> _missionData;
    const MissionModel* _missionModel = nullptr;  // the mission in the pop-up

    void Awake() override;

    void OpenPanel();
    void OpenPopUp(const MissionModel& model);
    void ClosePopUp();
    void CloseMission();
    void OpenMissionLevel();

    // The content's pivot height that shows the latest mission: played / (count + 1.5).
    static float PivotFor(int played, int count);
};

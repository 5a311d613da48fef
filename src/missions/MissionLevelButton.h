#pragma once
// One button of the mission map. Its mission is the one whose index is the button's place
// among its siblings (first child = mission 0). Each time it is shown it reads the progress
// again: locked and inert past the next mission, the next mission's icon with its number,
// or a completed mission's icon with its stars; an open button opens the mission's pop-up.
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class MissionData;
struct MissionModel;

class MissionLevelButton : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Button> _button;
    platform::Ref<platform::Text> _indexText;
    platform::Ref<platform::Image> _icon;
    platform::Ref<platform::Object> _check;  // kept hidden
    platform::Ref<platform::Object> _lock;
    platform::Ref<platform::Object> _starsPanel;
    std::vector<platform::Ref<platform::Object>> _stars;  // three

    std::shared_ptr<const MissionData> _missionData;
    const MissionModel* _missionModel = nullptr;  // into _missionData, taken on first use

    void Awake() override;
    void OnEnable() override;

    void SetLevelInfo();
    void OpenPanel();
    int Index() const { return transform().SiblingIndex(); }
};

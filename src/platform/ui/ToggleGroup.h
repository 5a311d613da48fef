#pragma once
// Makes its toggles exclusive: turning one on turns the others off (they are told first).
// Without allowSwitchOff one toggle is always on: at start the first registered toggle is
// turned on if none is, and extra ones are turned off.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff();
    void SetAllTogglesOff(bool notify);
    void EnsureValidState();

    // Toggles register while enabled.
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify = true);

    void OnEnable() override;
    void Start() override;

private:
    std::vector<Ref<Toggle>> toggles_;
    bool started_ = false;
};

}  // namespace platform

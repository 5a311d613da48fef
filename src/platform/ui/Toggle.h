#pragma once
// An on/off switch (also a filter tab when it belongs to a ToggleGroup). A click flips it;
// in a group that does not allow switching off, clicking the one that is on changes
// nothing. onValueChanged is told the new value only when the value really changes. The
// graphic object (the check mark) is shown exactly while the toggle is on.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    bool isOn = false;
    Ref<ToggleGroup> group;
    Ref<Object> graphic;
    UiEvent<bool> onValueChanged;

    // Sets the value under the group's rules and tells the listeners if it changed.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void SetGroup(ToggleGroup* g);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    Ref<ToggleGroup> registeredIn_;
};

}  // namespace platform

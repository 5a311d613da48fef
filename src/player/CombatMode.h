#pragma once
// Chooses which combat component of the character is active: stop-action shooting with the
// aiming rig, or the fast-paced alternative (which neither shoots nor aims).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

enum class SelectCombatMode : int {
    StopAction = 0,
    FastPaced = 1,
};

class CombatMode : public platform::Component {
public:
    // Scene data. The aiming rig is the object carrying the FPSCameraController.
    SelectCombatMode combatMode = SelectCombatMode::StopAction;
    platform::Ref<platform::Object> fPSCameraController;

    void SelectedCombatModeOpen();
    void CombatModeClose();
    void SelectNewCombatMode(int mode);
    SelectCombatMode GetCurrentCombatMode() const { return combatMode; }

private:
    void SetRig(bool enabled);
};

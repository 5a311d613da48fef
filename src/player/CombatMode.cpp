#include "player/CombatMode.h"

#include "platform/scene/Registry.h"
#include "player/ComponentsByName.h"

using namespace platform;

RAILSHOT_ENUM(SelectCombatMode, {{"StopAction", 0}, {"FastPaced", 1}});

RAILSHOT_COMPONENT(CombatMode) {
    t.Field("combatMode", &CombatMode::combatMode);
    t.Field("fPSCameraController", &CombatMode::fPSCameraController);
    t.Op("SelectedCombatModeOpen", &CombatMode::SelectedCombatModeOpen);
    t.Op("CombatModeClose", &CombatMode::CombatModeClose);
    t.Op("SelectNewCombatMode", &CombatMode::SelectNewCombatMode);
}

void CombatMode::SetRig(bool enabled) {
    SetEnabledByType(fPSCameraController.Get(), kFPSCameraController, enabled);
}

void CombatMode::SelectedCombatModeOpen() {
    const bool stopAction = combatMode == SelectCombatMode::StopAction;
    if (stopAction) {
        SetEnabledByType(GetObject(), kFastPacedCombat, false);
        SetEnabledByType(GetObject(), kStopActionCombat, true);
    } else {
        SetEnabledByType(GetObject(), kStopActionCombat, false);
        SetEnabledByType(GetObject(), kFastPacedCombat, true);
    }
    SetRig(stopAction);
}

void CombatMode::CombatModeClose() {
    SetEnabledByType(GetObject(), kStopActionCombat, false);
    SetEnabledByType(GetObject(), kFastPacedCombat, false);
    SetRig(false);
}

void CombatMode::SelectNewCombatMode(int mode) {
    // Scene data may name a mode the game does not know; it reads as stop-action.
    combatMode = mode == static_cast<int>(SelectCombatMode::FastPaced)
                     ? SelectCombatMode::FastPaced
                     : SelectCombatMode::StopAction;
    SelectedCombatModeOpen();
}

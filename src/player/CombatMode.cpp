#include "player/CombatMode.h"

#include <vector>

#include "platform/scene/Registry.h"
#include "player/FPSCameraController.h"
#include "player/FastPacedCombat.h"
#include "player/StopActionCombat.h"

using namespace platform;

namespace {
// Enables or disables every component of type T on the object.
template <class T>
void SetEnabledAll(Object* on, bool enabled) {
    if (!on) return;
    // Collected first: an enable hook may add or remove components of the object.
    std::vector<Ref<T>> found;
    for (T* c : on->GetComponents<T>()) found.emplace_back(c);
    for (auto& r : found)
        if (T* c = r.Get()) c->SetEnabled(enabled);
}
}  // namespace

RAILSHOT_ENUM(SelectCombatMode, {{"StopAction", 0}, {"FastPaced", 1}});

RAILSHOT_COMPONENT(CombatMode) {
    t.Field("combatMode", &CombatMode::combatMode);
    t.Field("fPSCameraController", &CombatMode::fPSCameraController);
    t.Op("SelectedCombatModeOpen", &CombatMode::SelectedCombatModeOpen);
    t.Op("CombatModeClose", &CombatMode::CombatModeClose);
    t.Op("SelectNewCombatMode", &CombatMode::SelectNewCombatMode);
}

void CombatMode::SetRig(bool enabled) {
    SetEnabledAll<FPSCameraController>(fPSCameraController.Get(), enabled);
}

void CombatMode::SelectedCombatModeOpen() {
    const bool stopAction = combatMode == SelectCombatMode::StopAction;
    if (stopAction) {
        SetEnabledAll<FastPacedCombat>(GetObject(), false);
        SetEnabledAll<StopActionCombat>(GetObject(), true);
    } else {
        SetEnabledAll<StopActionCombat>(GetObject(), false);
        SetEnabledAll<FastPacedCombat>(GetObject(), true);
    }
    SetRig(stopAction);
}

void CombatMode::CombatModeClose() {
    SetEnabledAll<StopActionCombat>(GetObject(), false);
    SetEnabledAll<FastPacedCombat>(GetObject(), false);
    SetRig(false);
}

void CombatMode::SelectNewCombatMode(int mode) {
    // Scene data may name a mode the game does not know; it reads as stop-action.
    combatMode = mode == static_cast<int>(SelectCombatMode::FastPaced)
                     ? SelectCombatMode::FastPaced
                     : SelectCombatMode::StopAction;
    SelectedCombatModeOpen();
}

#pragma once
// Reaching components that subsystems built after the player's bring (the HUD's UIManager, the
// cover controller, the player's health, the enemies' detection, the aiming rig and the
// shooting), by their registered type and operation names, for as long as the player's code
// cannot name their classes. Every call is skipped when the component is absent, as a missing
// reference skips its step.
//
//   CallOn(character, "PlayerCoverController", "CloseCoverUI");
//   CallInScene("UIManager", "OpenCoverButtons");
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Value.h"

// The first component of the object registered as `type` (or as a type built on it).
platform::Component* FindByType(const platform::Object* on, std::string_view type);
// The first such component on an active object of the running scene.
platform::Component* FindInScene(std::string_view type);
// Calls the registered operation `op` on `c`; false when `c` is absent or lacks it.
bool CallOp(platform::Component* c, std::string_view op, const platform::Value& arg = {});
// The same on the first component of `type` on the object.
bool CallOn(const platform::Object* on, std::string_view type, std::string_view op,
            const platform::Value& arg = {});
// The same on the first component of `type` in the running scene.
bool CallInScene(std::string_view type, std::string_view op, const platform::Value& arg = {});
// Enables or disables every component of `type` on the object; returns how many there were.
int SetEnabledByType(platform::Object* on, std::string_view type, bool enabled);

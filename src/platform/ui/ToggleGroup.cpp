/*
 * Keeps the list of registered toggles and makes them exclusive. Toggles report here when they are
 * enabled, disabled or turned on, and the group changes the others through Toggle::Set, which asks
 * AnyTogglesOn whether switching off is allowed. The list holds Refs that can become empty, so
 * each walk tests them before use.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/scene/Registry.h"
#include "platform/ui/Toggle.h"

namespace platform {

RAILSHOT_COMPONENT(ToggleGroup) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    t.Op("SetAllTogglesOff", static_cast<void (ToggleGroup::*)()>(&ToggleGroup::SetAllTogglesOff));
    t.Op("EnsureValidState", &ToggleGroup::EnsureValidState);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Entries whose toggle is gone are dropped in the same pass.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn) return t;
    return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Copy: a listener may enable or disable toggles of this group.
    std::vector<Ref<Toggle>> list = toggles_;
    // isOn is read as each toggle is reached, so one that a listener has already turned off is
    // passed over.
    for (auto& r : list)
        if (Toggle* t = r.Get(); t && t != on && t->isOn) t->Set(false, notify);
}

void ToggleGroup::SetAllTogglesOff() {
    SetAllTogglesOff(true);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff;
    // Toggle::Set would put the last toggle back on while this is false, so the rule is lifted for
    // the loop and then restored.
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> list = toggles_;
    for (auto& r : list)
        if (Toggle* t = r.Get()) t->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        if (Toggle* first = toggles_.front().Get()) first->SetIsOn(true);
    }
    auto on = ActiveToggles();
    // Starts at 1 so the earliest registered one stays: with the second and fourth on, the fourth
    // is turned off.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::OnEnable() {
    // Until Start has run, the check is left to it; later enables run it here.
    if (started_) EnsureValidState();
}

void ToggleGroup::Start() {
    started_ = true;
    EnsureValidState();
}

}  // namespace platform

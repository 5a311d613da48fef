/*
 * Keeps a stack of open panels and lets one key press act on the newest. Update passes the press
 * to BackPressed, which asks the panel's BackKeyPanel to close itself and then removes whatever is
 * still listed. Entries come in through Register and leave through Unregister, which hides the
 * panel, or PanelHidden, which does not. The entries are Refs that turn null when their object is
 * destroyed, so Prune runs before the list is judged empty.
 */
#include "menu/BackKeyManager.h"

#include <algorithm>

#include "menu/BackKeyPanel.h"
#include "platform/input/Input.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

using namespace platform;

RAILSHOT_COMPONENT(BackKeyManager) {
    t.Base<SingletonBase>();
    t.Field("exitUI", &BackKeyManager::exitUI);
    t.Op("OpenExitUI", &BackKeyManager::OpenExitUI)
        .Op("CloseExitUI", &BackKeyManager::CloseExitUI)
        .Op("OpenManager", &BackKeyManager::OpenManager)
        .Op("CloseManager", &BackKeyManager::CloseManager)
        .Op("CloseGame", &BackKeyManager::CloseGame)
        .Op("SetUI", &BackKeyManager::SetUI)
        .Op("SetUIWithoutTime", &BackKeyManager::SetUIWithoutTime)
        .Op("RemoveUI", &BackKeyManager::RemoveUI)
        .Op("RemoveUIWithoutTime", &BackKeyManager::RemoveUIWithoutTime);
}

void BackKeyManager::Awake() {
    AwakeSingleton();
}

// This drops every listener, so they must subscribe again after the manager has been disabled.
void BackKeyManager::OnDisable() {
    OnExitUIState.Clear();
}

void BackKeyManager::Update() {
    if (_isclosed || !Input::GetKeyDown(Key::Back)) return;
    BackPressed();
}

void BackKeyManager::Prune() {
    // A panel destroyed while registered (a scene change) is simply forgotten.
    std::erase_if(_openUIs, [](const Ref<Object>& r) { return !r; });
}

bool BackKeyManager::IsRegistered(const Object* panel) const {
    return std::any_of(_openUIs.begin(), _openUIs.end(),
                       [panel](const Ref<Object>& r) { return r.Get() == panel; });
}

// Skips destroyed entries instead of erasing them, as a const method cannot prune.
Object* BackKeyManager::Top() const {
    for (auto it = _openUIs.rbegin(); it != _openUIs.rend(); ++it)
        if (Object* o = it->Get()) return o;
    return nullptr;
}

void BackKeyManager::BackPressed() {
    Prune();
    if (_openUIs.empty()) {
        // Something else holds the game still (an ad on screen): the key is not ours then.
        if (Time::TimeScale() == 0.f) return;
        OpenExitUI();
        return;
    }
    // Not null here: Prune has just dropped the dead entries and the list is not empty.
    Object* top = _openUIs.back().Get();
    if (auto* panel = top->GetComponent<BackKeyPanel>())
        if (!panel->Close()) return;
    // A close button that hid the panel has already led to PanelHidden and the entry is gone; only
    // a panel still listed is hidden here.
    if (IsRegistered(top)) RemoveUI(top);
}

// False for null or a panel already listed, so SetUI stops the time only for a new entry.
bool BackKeyManager::Register(Object* panel) {
    if (!panel || IsRegistered(panel)) return false;
    panel->SetActive(true);
    _openUIs.emplace_back(panel);
    return true;
}

bool BackKeyManager::Unregister(Object* panel) {
    Prune();
    auto it = std::find_if(_openUIs.begin(), _openUIs.end(),
                           [panel](const Ref<Object>& r) { return r.Get() == panel; });
    if (!panel || it == _openUIs.end()) return false;
    // Erased before hiding: the panel's BackKeyPanel reports to PanelHidden as it goes inactive,
    // finds no entry and leaves the time scale to the caller.
    _openUIs.erase(it);
    panel->SetActive(false);
    return true;
}

void BackKeyManager::PanelHidden(Object* panel, bool resume) {
    auto it = std::find_if(_openUIs.begin(), _openUIs.end(),
                           [panel](const Ref<Object>& r) { return r.Get() == panel; });
    if (it == _openUIs.end()) return;
    _openUIs.erase(it);
    Prune();
    if (resume && _openUIs.empty()) Time::SetTimeScale(1.f);
}

void BackKeyManager::SetUI(Object* panel) {
    if (Register(panel)) Time::SetTimeScale(0.f);
}

void BackKeyManager::SetUIWithoutTime(Object* panel) {
    Register(panel);
}

void BackKeyManager::RemoveUI(Object* panel) {
    if (!Unregister(panel)) return;
    // The exit panel also has listeners to tell. CloseExitUI calls RemoveUI again, but the entry
    // is already gone, so the nested call returns at once.
    if (panel == exitUI.Get()) CloseExitUI();
    if (_openUIs.empty()) Time::SetTimeScale(1.f);
}

void BackKeyManager::RemoveUIWithoutTime(Object* panel) {
    Unregister(panel);
}

void BackKeyManager::OpenExitUI() {
    Object* exit = exitUI.Get();
    if (!exit) return;
    OnExitUIState.Raise(true);
    exit->SetActive(true);
    // Listing the exit panel makes the next back press close it and stops the time meanwhile.
    SetUI(exit);
}

void BackKeyManager::CloseExitUI() {
    OnExitUIState.Raise(false);
    Object* exit = exitUI.Get();
    if (exit) exit->SetActive(false);
    RemoveUI(exit);
    Time::SetTimeScale(1.f);
}

void BackKeyManager::CloseGame(Object* button) {
    if (button)
        if (auto* b = button->GetComponent<Button>()) b->SetInteractable(false);
    Log::Info("quit from the exit panel");
    GetWorld()->RequestQuit(0);
}

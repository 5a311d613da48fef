#pragma once
// The device's back key (Escape on the desktop, the Android back key in the touch build). It
// closes the most recently opened registered panel and, when none is open, opens the exit
// panel. Panels registered with SetUI pause the game (time scale 0) until the last one is
// removed; the WithoutTime variants never touch the time scale. The exit panel is itself an
// entry: a second press closes it. While `_isclosed` is set the key is ignored.
//
// A panel carrying a BackKeyPanel registers itself while shown, and the back key closes it
// the way its close button would (so a panel's own closing steps, such as the settings
// resuming the music, still run).
#include <vector>

#include "core/Singleton.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace platform {
class Button;
}

class BackKeyManager : public Singleton<BackKeyManager> {
public:
    // Scene data.
    platform::Ref<platform::Object> exitUI;

    std::vector<platform::Ref<platform::Object>> _openUIs;  // most recent last, no duplicates
    bool _isclosed = false;
    // Told true when the exit panel opens and false when it closes; emptied when disabled.
    platform::Notification<bool> OnExitUIState;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void SetUI(platform::Object* panel);
    void SetUIWithoutTime(platform::Object* panel);
    void RemoveUI(platform::Object* panel);
    void RemoveUIWithoutTime(platform::Object* panel);
    void OpenExitUI();
    void CloseExitUI();
    void OpenManager() { _isclosed = false; }
    void CloseManager() { _isclosed = true; }
    // The exit panel's quit button: no second press, then the app quits.
    void CloseGame(platform::Object* button);

    // A registered panel was hidden by other means (its own close button, a scene change):
    // forget it without touching the object; `resume` lets the game go on when it was the
    // last open panel.
    void PanelHidden(platform::Object* panel, bool resume);

    // What one press of the back key does (Update calls it when the key went down).
    void BackPressed();
    bool IsRegistered(const platform::Object* panel) const;
    platform::Object* Top() const;

private:
    bool Register(platform::Object* panel);
    bool Unregister(platform::Object* panel);
    void Prune();
};

/*
 * Ties a panel's visibility to its entry in the BackKeyManager: enabling adds it, disabling
 * reports it hidden. Without a manager both do nothing.
 */
#include "menu/BackKeyPanel.h"

#include "menu/BackKeyManager.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Button.h"

using namespace platform;

RAILSHOT_COMPONENT(BackKeyPanel) {
    t.Field("closeButton", &BackKeyPanel::closeButton).Field("pause", &BackKeyPanel::pause);
}

void BackKeyPanel::OnEnable() {
    BackKeyManager* back = BackKeyManager::Instance();
    if (!back) return;
    if (pause)
        back->SetUI(GetObject());
    else
        back->SetUIWithoutTime(GetObject());
}

void BackKeyPanel::OnDisable() {
    BackKeyManager* back = BackKeyManager::Instance();
    // Passing pause as the resume flag means a panel that never stopped the time does not restart
    // it.
    if (back) back->PanelHidden(GetObject(), pause);
}

// With no button the answer is true and the manager hides the panel itself.
bool BackKeyPanel::Close() {
    Button* button = closeButton.Get();
    if (!button) return true;
    if (!button->IsInteractable() || !button->GetObject()->ActiveInHierarchy()) return false;
    button->onClick.Invoke();
    return true;
}

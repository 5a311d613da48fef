#pragma once
// A testing aid for scenes: buttons that reset what the consent platform stored and open or
// close a settings tab.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GdprTester : public platform::Component {
public:
    platform::Ref<platform::Object> settingsTab;

    void ResetConsentInformation();
    void OpenSettingsTab();
    void CloseSettingsTab();
};

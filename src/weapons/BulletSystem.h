#pragma once
// The HUD's ammunition label ("<left>/<magazine>") and reload button. The button can be
// pressed only while the magazine is not full.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class BulletSystem : public platform::Component {
public:
    platform::Ref<platform::Text> bulletText;
    platform::Ref<platform::Button> reloadButton;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The reload button: reloads the gun, then raises OnButtonClick.
    void Reload();
    // On OnBulletUpdate and OnGameStart: the label and the button's state.
    void UpdateBulletText();

private:
    bool buttonWired_ = false;
};

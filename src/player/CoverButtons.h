#pragma once
// The HUD's two cover buttons: the cover-in button ducks the player into cover, the cover-out
// button brings them back out. Only one of the two shows at a time; the panel that holds both
// is shown and hidden by the level's UI manager.
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

class CoverButtons : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Button> coverInButton;
    platform::Ref<platform::Button> coverOutButton;
    platform::Ref<platform::AudioSource> coverInSFX;
    platform::Ref<platform::AudioSource> coverOutSFX;

    // Wires the two buttons to CoverIn and CoverOut.
    void Start() override;

    // Raises OnCoverIn, swaps the cover-in button for the cover-out button and plays its sound.
    void CoverIn();
    // Raises OnCoverExit, swaps the cover-out button for the cover-in button and plays its sound.
    void CoverOut();
    // Shows the cover-in button (at a stop area that offers cover).
    void OpenCoverInUI();
    // Hides both buttons.
    void CloseCoverUI();
};

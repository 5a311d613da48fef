/*
 * Swaps the cover-in and cover-out buttons as the player clicks them and passes each click on as
 * an event. Start subscribes both buttons; from then on a click runs CoverIn or CoverOut, which
 * raises its cover event, swaps the buttons, plays a sound and raises OnButtonClick last. An unset
 * button or sound is skipped.
 */
#include "player/CoverButtons.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(CoverButtons) {
    t.Field("coverInButton", &CoverButtons::coverInButton);
    t.Field("coverOutButton", &CoverButtons::coverOutButton);
    t.Field("coverInSFX", &CoverButtons::coverInSFX);
    t.Field("coverOutSFX", &CoverButtons::coverOutSFX);
    t.Op("CoverIn", &CoverButtons::CoverIn);
    t.Op("CoverOut", &CoverButtons::CoverOut);
    t.Op("OpenCoverInUI", &CoverButtons::OpenCoverInUI);
    t.Op("CloseCoverUI", &CoverButtons::CloseCoverUI);
}

namespace {
// Switches the button's whole object on or off, not just the Button component.
void Show(const Ref<Button>& button, bool shown) {
    if (Button* b = button.Get()) b->GetObject()->SetActive(shown);
}
void PlaySound(const Ref<AudioSource>& sound) {
    if (AudioSource* s = sound.Get()) s->Play();
}
}  // namespace

void CoverButtons::Start() {
    if (Button* b = coverInButton.Get()) b->onClick.Subscribe(this, &CoverButtons::CoverIn);
    if (Button* b = coverOutButton.Get()) b->onClick.Subscribe(this, &CoverButtons::CoverOut);
}

void CoverButtons::CoverIn() {
    EventManager::OnCoverIn.Raise();
    Show(coverInButton, false);
    Show(coverOutButton, true);
    PlaySound(coverInSFX);
    EventManager::OnButtonClick.Raise();
}

void CoverButtons::CoverOut() {
    EventManager::OnCoverExit.Raise();
    Show(coverInButton, true);
    Show(coverOutButton, false);
    PlaySound(coverOutSFX);
    EventManager::OnButtonClick.Raise();
}

// Leaves the cover-out button as it is; CoverIn and CoverOut do the swapping.
void CoverButtons::OpenCoverInUI() {
    Show(coverInButton, true);
}

void CoverButtons::CloseCoverUI() {
    Show(coverInButton, false);
    Show(coverOutButton, false);
}

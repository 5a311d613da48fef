/*
 * Connects the consent form's buttons to its two pages and reports the player's choice once
 * through onAnswer. Accept and Confirm both end in Answer, while Manage only switches pages.
 * References missing from the scene data are skipped.
 */
#include "platform/outside/ConsentFormView.h"

#include "platform/scene/Registry.h"

namespace platform {

void ConsentFormView::OnEnable() {
    if (Button* b = acceptButton.Get()) b->onClick.Subscribe(this, &ConsentFormView::Accept);
    if (Button* b = manageButton.Get()) b->onClick.Subscribe(this, &ConsentFormView::Manage);
    if (Button* b = confirmButton.Get()) b->onClick.Subscribe(this, &ConsentFormView::Confirm);
}

// Must mirror OnEnable: a subscription left behind would add up with the next enable.
void ConsentFormView::OnDisable() {
    if (Button* b = acceptButton.Get()) b->onClick.Unsubscribe(this, &ConsentFormView::Accept);
    if (Button* b = manageButton.Get()) b->onClick.Unsubscribe(this, &ConsentFormView::Manage);
    if (Button* b = confirmButton.Get()) b->onClick.Unsubscribe(this, &ConsentFormView::Confirm);
}

// Does not clear answered_, so a view that has already answered cannot report a second choice.
void ConsentFormView::ShowMainPage(bool privacyOptions) {
    if (Object* p = mainPage.Get()) p->SetActive(true);
    if (Object* p = managePage.Get()) p->SetActive(false);
    if (Text* t = titleText.Get()) t->SetText(privacyOptions ? optionsTitle : consentTitle);
}

bool ConsentFormView::MainPageShown() const {
    const Object* p = mainPage.Get();
    return p && p->ActiveInHierarchy();
}

void ConsentFormView::Accept() {
    Answer(true);
}

void ConsentFormView::Manage() {
    if (Object* p = mainPage.Get()) p->SetActive(false);
    if (Object* p = managePage.Get()) p->SetActive(true);
}

// A missing switch counts as no to personalised ads.
void ConsentFormView::Confirm() {
    const Toggle* t = personalisedToggle.Get();
    Answer(t && t->isOn);
}

void ConsentFormView::Answer(bool personalisedAds) {
    // One answer per form, however many presses reach it in the frame.
    if (answered_) return;
    // Set before the callback, so a press arriving from inside it is ignored too. The answer
    // counts as given even when onAnswer is empty, so the handler must be set beforehand.
    answered_ = true;
    if (onAnswer) onAnswer(personalisedAds);
}

RAILSHOT_COMPONENT(ConsentFormView) {
    t.Field("mainPage", &ConsentFormView::mainPage)
        .Field("managePage", &ConsentFormView::managePage)
        .Field("acceptButton", &ConsentFormView::acceptButton)
        .Field("manageButton", &ConsentFormView::manageButton)
        .Field("confirmButton", &ConsentFormView::confirmButton)
        .Field("personalisedToggle", &ConsentFormView::personalisedToggle)
        .Field("titleText", &ConsentFormView::titleText)
        .Field("consentTitle", &ConsentFormView::consentTitle)
        .Field("optionsTitle", &ConsentFormView::optionsTitle);
    // These are the same methods the buttons call, so an answer started by name also passes the
    // guard in Answer.
    t.Op("Accept", &ConsentFormView::Accept)
        .Op("Manage", &ConsentFormView::Manage)
        .Op("Confirm", &ConsentFormView::Confirm);
}

}  // namespace platform

/*
 * Lets a test scene's buttons clear what the consent platform holds and switch one tab object on
 * or off; with no tab set, the two tab calls do nothing.
 */
#include "services/GdprTester.h"

#include "platform/outside/Consent.h"
#include "platform/scene/Registry.h"

void GdprTester::ResetConsentInformation() {
    platform::ConsentPlatform::Instance().Reset();
}

void GdprTester::OpenSettingsTab() {
    if (platform::Object* o = settingsTab.Get()) o->SetActive(true);
}

void GdprTester::CloseSettingsTab() {
    if (platform::Object* o = settingsTab.Get()) o->SetActive(false);
}

RAILSHOT_COMPONENT(GdprTester) {
    t.Field("settingsTab", &GdprTester::settingsTab);
    t.Op("ResetConsentInformation", &GdprTester::ResetConsentInformation)
        .Op("OpenSettingsTab", &GdprTester::OpenSettingsTab)
        .Op("CloseSettingsTab", &GdprTester::CloseSettingsTab);
}

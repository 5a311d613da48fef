// The privacy situations end to end, on the start-up scene's consent flow with the consent
// platform stand-in and a geolocation service served on 127.0.0.1: the EEA player's options
// form, the Californian's custom notice with its switch, the Texan's hidden button, the
// offline first launch, and the notice's links.
#include <gtest/gtest.h>

#include "platform/outside/ConsentFormView.h"
#include "platform/outside/Device.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/outside/UrlOpener.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/AdMediationInit.h"
#include "services/CustomGdpr.h"
#include "services/GdprManager.h"
#include "services/GdprTexts.h"
#include "services/GdprUtilities.h"
#include "services/PrivacySettingsButton.h"
#include "support/OutsideTest.h"
#include "support/UiTest.h"

namespace {

using platform::ServiceSettings;

// Only country and region decide the outcome; the parser accepts replies without an ip.
const char* const kCalifornia = R"({"ip": "192.0.2.20", "country": "US", "region": "California"})";
const char* const kTexas = R"({"ip": "192.0.2.40", "country": "US", "region": "Texas"})";

class GdprRegionTest : public ::testing::Test {
protected:
    test::TestWorld w;
    test::FreshServices fresh;
    test::LoopbackHttpServer server;

    // The short timeout lets a request that gets no answer end quickly, and the fixed language
    // keeps the expected texts independent of the machine.
    GdprRegionTest() {
        ServiceSettings::Override("remoteConfig.url", "");
        ServiceSettings::Override("geolocation.url", server.Url("/json"));
        ServiceSettings::Override("http.timeoutSeconds", "0.3");
        ServiceSettings::Override("device.language", "English");
    }

    // A launch: the start-up scene runs the consent flow; waits until it has finished.
    void Launch(const char* geography, const char* geolocationReply) {
        // The settings and the reply must be in place before the scene loads, since loading it
        // starts the consent flow.
        ServiceSettings::Override("consent.geography", geography);
        // With a null reply nothing is served, for launches that are expected not to ask for the
        // region.
        if (geolocationReply) server.Serve("/json", {200, geolocationReply});
        std::string err;
        // A failed ASSERT leaves only this helper, and the calling test carries on with its next
        // line.
        ASSERT_TRUE(w.world.LoadBuildList(&err)) << err;
        ASSERT_TRUE(w.world.LoadScene(0, &err)) << err;
        // Both conditions matter: the ad start can be released while the region's answer is still
        // on its way, and the tests read the resulting type straight afterwards.
        ASSERT_TRUE(test::StepUntil(w, [] {
            return AdMediationInit::ReleaseCount() == 1 && !GdprUtilities::IsRequestPending();
        }));
    }
    // The next launch of the same install.
    void Relaunch() {
        // The overrides are set again after the reset, and the geolocation address is the live
        // server's even if the previous launch used a dead one. Stored preferences are kept, which
        // is how a later launch can reuse the region.
        test::FreshServices::Reset();
        ServiceSettings::Override("geolocation.url", server.Url("/json"));
        ServiceSettings::Override("remoteConfig.url", "");
        ServiceSettings::Override("device.language", "English");
    }
    // The settings panel's button, as a level scene has it.
    PrivacySettingsButton* AddButton() {
        // The label is in place before PrivacySettingsButton is added, because the component finds
        // its text itself; no test assigns _buttonText.
        auto* canvas = test::AddCanvas(w, "Settings");
        auto* b = test::AddWidget<platform::Button>(w, canvas->GetObject(), "PrivacyButton",
                                                    {540, 700}, {600, 110});
        auto* label = test::AddRect(w, b->GetObject(), "Label", {300, 55}, {560, 100});
        label->GetObject()->AddComponent<platform::Text>()->text = "Privacy Settings";
        return b->GetObject()->AddComponent<PrivacySettingsButton>();
    }
    void Press(platform::Object* o) {
        // A frame first, so that widgets just added or shown have their layout before the centre
        // is computed. The tap then goes through the screen position, as a player's would.
        w.Step();
        platform::vec2 c;
        ASSERT_TRUE(platform::UiScreenCenter(o, &c)) << o->Name();
        w.Tap(c.x, c.y);
    }
};

TEST_F(GdprRegionTest, AnEeaPlayerWhoConsentedGetsThePlatformsOptionsForm) {
    Launch("EEA", nullptr);  // headless: the form is answered with Accept
    EXPECT_EQ(GdprManager::GetGdprType(), GdprType::Default);
    EXPECT_EQ(server.Hits("/json"), 0) << "the region is asked only where consent is not required";
    PrivacySettingsButton* button = AddButton();
    w.Step();
    EXPECT_TRUE(button->GetObject()->ActiveInHierarchy());
    // Turned on only after the launch, whose form had to answer itself. From here on a form stays
    // open, so the view can be found below.
    platform::Device::SetInteractive(true);
    Press(button->GetObject());
    w.Step();
    EXPECT_NE(w.world.FindObjectOfType<platform::ConsentFormView>(), nullptr);
}

TEST_F(GdprRegionTest, ACalifornianGetsTheCustomNoticeInTheDeviceLanguageAndItsSwitchIsStored) {
    // Replaces the fixture's English, and has to come before the launch that builds the notice.
    ServiceSettings::Override("device.language", "German");
    Launch("US-California", kCalifornia);
    // The default of -1 separates three states: 1 is stored for a custom region, 0 for any other,
    // and -1 means nothing was stored.
    EXPECT_EQ(platform::PrefsStore::GetInt(GdprUtilities::kRegionKey, -1), 1);
    EXPECT_EQ(GdprManager::GetGdprType(), GdprType::Custom);
    CustomGdpr* notice = GdprManager::Instance()->customGdpr.Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->GetObject()->ActiveInHierarchy()) << "never shown by itself";

    PrivacySettingsButton* button = AddButton();
    w.Step();
    // AddButton wrote "Privacy Settings" on the label, so the German text shows that the component
    // replaced it.
    EXPECT_EQ(button->_buttonText->text, "Datenschutzeinstellungen");
    Press(button->GetObject());
    ASSERT_TRUE(notice->GetObject()->ActiveInHierarchy());
    EXPECT_EQ(notice->headerText->text, "Herzlich willkommen!");
    EXPECT_EQ(notice->acceptText->text, "AKZEPTIEREN UND FORTFAHREN");
    EXPECT_EQ(notice->consentText->text,
              "Meine persönlichen Informationen nicht verkaufen/teilen/zielen");
    // The comparison uses the text without its markup, so the link and colour tags do not appear
    // in the expected words.
    EXPECT_EQ(notice->descriptionText->PlainText(),
              "Indem du auf „Akzeptieren und fortfahren“ tippst, bestätigst du, dass du unsere "
              "Nutzungsbedingungen und Datenschutzerklärung akzeptierst.");

    // The switch: on stores 1 and mirrors the knob; off puts both back.
    platform::Object* sw = w.world.Find("GdprManager/GdprCanvas/CustomGdpr/Card/DoNotSell/Switch");
    ASSERT_NE(sw, nullptr);
    platform::Object* knob =
        w.world.Find("GdprManager/GdprCanvas/CustomGdpr/Card/DoNotSell/Switch/Knob");
    auto* knobRect = knob->GetComponent<platform::RectTransform>();
    const platform::vec2 off = knobRect->anchoredPosition;
    // With the knob at zero its mirror image would be the same place, and the check after the
    // press would pass without any movement.
    ASSERT_NE(off.x, 0.f);
    Press(sw);
    EXPECT_EQ(platform::PrefsStore::GetInt(GdprManager::kDoNotSellKey), 1);
    EXPECT_TRUE(GdprManager::IsDoNotSell());
    // Switching on negates the knob's offset, so the same distance on the other side of its anchor
    // means on.
    EXPECT_EQ(knobRect->anchoredPosition, -off);
    EXPECT_EQ(sw->GetComponent<platform::Image>()->sprite, "switch_pill");
    Press(sw);
    EXPECT_EQ(platform::PrefsStore::GetInt(GdprManager::kDoNotSellKey), 0);
    // The second press must restore the exact starting position, so repeated switching does not
    // make the knob drift.
    EXPECT_EQ(knobRect->anchoredPosition, off);
    EXPECT_EQ(sw->GetComponent<platform::Image>()->sprite, "switch_pill_outline");

    // Accept closes it and stores nothing more.
    Press(w.world.Find("GdprManager/GdprCanvas/CustomGdpr/Card/Accept"));
    EXPECT_FALSE(notice->GetObject()->ActiveInHierarchy());
    EXPECT_EQ(platform::PrefsStore::GetInt(GdprManager::kDoNotSellKey), 0);
}

TEST_F(GdprRegionTest, ATexanHasNothingToRevisitSoTheButtonHidesItself) {
    Launch("US-Texas", kTexas);
    EXPECT_EQ(GdprManager::GetGdprType(), GdprType::None);
    // A 0 here means that the service answered and the region is not a custom one, unlike the -1
    // of a launch that got no answer.
    EXPECT_EQ(platform::PrefsStore::GetInt(GdprUtilities::kRegionKey, -1), 0);
    PrivacySettingsButton* button = AddButton();
    // No frame is stepped after AddButton, so the button has to hide as soon as the component is
    // added.
    EXPECT_FALSE(button->GetObject()->ActiveInHierarchy());
}

TEST_F(GdprRegionTest, OfflineTheFirstLaunchCountsAsOutsideAndTheNextAsksAgain) {
    // Replaces the address set by the fixture, before the scene load that sends the question.
    ServiceSettings::Override("geolocation.url", test::DeadUrl("/json"));
    ServiceSettings::Override("consent.geography", "US-California");
    std::string err;
    ASSERT_TRUE(w.world.LoadBuildList(&err));
    ASSERT_TRUE(w.world.LoadScene(0, &err));
    // Waits for the logged failure, since that is what settles the type in this launch.
    ASSERT_TRUE(test::StepUntil(w, [&] { return w.Logged("Exception : "); }));
    EXPECT_EQ(GdprManager::GetGdprType(), GdprType::None);
    // A failure leaves nothing in the store. Storing 0 instead would make a Californian count as
    // outside on later launches too.
    EXPECT_EQ(platform::PrefsStore::GetInt(GdprUtilities::kRegionKey, -1), -1) << "not stored";

    Relaunch();
    server.Serve("/json", {200, kCalifornia});
    // This call starts the request and returns false without waiting; the same call gives the real
    // answer once the reply is in.
    EXPECT_TRUE(GdprUtilities::IsCustomGdprRegion() == false) << "unknown until it answers";
    ASSERT_TRUE(test::StepUntil(w, [] { return !GdprUtilities::IsRequestPending(); }));
    EXPECT_TRUE(GdprUtilities::IsCustomGdprRegion());
    EXPECT_EQ(platform::PrefsStore::GetInt(GdprUtilities::kRegionKey, -1), 1);
    // From then on the stored answer: no more questions.
    Relaunch();
    EXPECT_TRUE(GdprUtilities::IsCustomGdprRegion());
    // One hit covers all three launches: the first asked a dead address, the second reached this
    // server, and the third read the stored 1.
    EXPECT_EQ(server.Hits("/json"), 1);
}

TEST_F(GdprRegionTest, AHangingGeolocationServiceNeverHoldsUpAFrameAndIsAskedOnce) {
    // The last field makes the server hold the request without answering, so only the client's 0.3
    // s timeout can end it.
    server.Serve("/json", {200, "", true});
    int64_t frames = platform::Time::FrameCount();
    EXPECT_FALSE(GdprUtilities::IsCustomGdprRegion());
    EXPECT_TRUE(GdprUtilities::IsRequestPending());
    // Asking again while the request is pending must not send another one; the hit count below
    // would then be 2.
    EXPECT_FALSE(GdprUtilities::IsCustomGdprRegion());
    ASSERT_TRUE(test::StepUntil(w, [] { return !GdprUtilities::IsRequestPending(); }));
    // More than ten frames passed while the request was open, so the wait did not block the frame
    // loop.
    EXPECT_GT(platform::Time::FrameCount() - frames, 10);
    EXPECT_EQ(server.Hits("/json"), 1);
    EXPECT_FALSE(GdprUtilities::IsCustomGdprRegion());
    EXPECT_TRUE(w.Logged("Exception : geolocation:"));
}

TEST(GdprUtilities, OnlyUsWithCaliforniaOrVirginiaIsTheCustomRegion) {
    // custom is read only where parsed is true. Unknown fields such as city are ignored, but
    // country and region must both be present and be strings. The names are compared exactly, so
    // "california" parses and yet is not a custom region.
    struct Case {
        const char* reply;
        bool parsed;
        bool custom;
    } cases[] = {
        {R"({"country": "US", "region": "California", "city": "LA"})", true, true},
        {R"({"country": "US", "region": "Virginia"})", true, true},
        {R"({"country": "US", "region": "california"})", true, false},
        {R"({"country": "us", "region": "California"})", true, false},
        {R"({"country": "US", "region": "CA"})", true, false},
        {R"({"country": "CA", "region": "California"})", true, false},
        {R"({"country": "US"})", false, false},
        {R"({"country": 1, "region": "California"})", false, false},
        {R"(["US", "California"])", false, false},
        {"<html>rate limited</html>", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        GdprUtilities::IPInfo info;
        std::string why;
        EXPECT_EQ(GdprUtilities::ParseIPInfo(c.reply, &info, &why), c.parsed) << c.reply;
        if (c.parsed) {
            EXPECT_EQ(GdprUtilities::IsCustomRegion(info), c.custom) << c.reply;
        } else {
            // A refused reply must also give its reason, even when the reply is empty.
            EXPECT_FALSE(why.empty()) << c.reply;
        }
    }
}

TEST(GdprTexts, EveryOtherLanguageReadsEnglishAndTheLinksPointAtThePrivacyPolicy) {
    using L = platform::SystemLanguage;
    EXPECT_STREQ(GdprTexts::PrivacyButtonLabel(L::Japanese), "Privacy Settings");
    EXPECT_STREQ(GdprTexts::PrivacyButtonLabel(L::Unknown), "Privacy Settings");
    EXPECT_STREQ(GdprTexts::Notice(L::Japanese).header, "Welcome!");
    // The space at the end belongs to the expected label; the comparison is exact.
    EXPECT_STREQ(GdprTexts::PrivacyButtonLabel(L::Vietnamese), "Cài đặt quyền riêng tư ");
    EXPECT_STREQ(GdprTexts::Notice(L::Russian).accept, "ПРИНЯТЬ И ПРОДОЛЖИТЬ");
    // The one address is used for both links, the terms and the policy.
    EXPECT_EQ(GdprTexts::Description(L::English, "https://railshot.example/privacy"),
              "By tapping Accept and Continue, you are confirming that you reviewed and accepted "
              "our <link=\"https://railshot.example/privacy\"><color=#E54C5D>Terms of "
              "Use</color></link> and <link=\"https://railshot.example/privacy\"><color=#E54C5D>"
              "Privacy Policy</color></link>");
    // An address that is not a web address, or would break the markup, gives no links.
    for (const char* bad : {"javascript:alert(1)", "https://x.example/\"><link=\"file:///etc", ""})
        EXPECT_EQ(GdprTexts::Description(L::English, bad).find("<link"), std::string::npos) << bad;
}

TEST_F(GdprRegionTest, TheNoticesLinksOpenOnlyWebAddresses) {
    std::vector<std::string> opened;
    // The opener writes to a local list of this test, so no link may be opened through it after
    // the test returns.
    platform::UrlOpener::Install([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ServiceSettings::Override("links.privacyPolicyUrl", "https://railshot.example/privacy");
    Launch("US-California", kCalifornia);
    GdprManager::OpenCustomGdpr();
    w.Step();
    platform::Text* text = GdprManager::Instance()->customGdpr->descriptionText.Get();
    ASSERT_NE(text, nullptr);
    // Press on the first link's letters.
    auto pressLink = [&] {
        // The layout is read afresh on each call, so the helper also works after the text has been
        // replaced.
        for (const auto& line : text->Layout().lines)
            for (const auto& seg : line.segments)
                if (!seg.link.empty()) {
                    // The middle of the segment is its minimum corner plus half its size: a
                    // rectangle at (100, 20) of size (80, 30) gives (140, 35). That point is in
                    // the text's own space and has to be transformed before it can be tapped.
                    const platform::vec3 p = text->transform().TransformPoint(
                        platform::vec3(seg.rect.min + seg.rect.Size() * 0.5f, 0.f));
                    w.Tap(p.x, p.y);
                    return true;
                }
        // Without a link nothing is tapped, and the caller's ASSERT fails instead of the test
        // passing on an empty press.
        return false;
    };
    ASSERT_TRUE(pressLink());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://railshot.example/privacy"}));
    // GdprTexts::Description would not produce this link, so it is written into the text directly.
    // That way the check made when a link is opened is tested on its own.
    text->SetText("<link=\"javascript:alert(1)\">Terms</link>");
    w.Step();
    ASSERT_TRUE(pressLink());
    // The link was found and pressed, yet the list still holds only the first address.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(w.Logged("refused 'javascript:alert(1)'"));
}

}  // namespace

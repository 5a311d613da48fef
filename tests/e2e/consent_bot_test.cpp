// A fresh install from the start-up scene with the consent form up: the bot presses Accept
// as a finger would, the flow finishes and the ad start is released.
#include <gtest/gtest.h>

#include "app/bot/Bot.h"
#include "platform/input/Input.h"
#include "platform/outside/ConsentFormView.h"
#include "platform/outside/ServiceSettings.h"
#include "services/AdMediationInit.h"
#include "support/OutsideTest.h"

namespace {

TEST(Bot, AnswersTheConsentFormOfAFreshStart) {
    test::TestWorld w;
    test::FreshServices fresh;
    platform::ServiceSettings::Override("consent.geography", "EEA");
    platform::ServiceSettings::Override("consent.headlessAnswer", "show");
    platform::ServiceSettings::Override("remoteConfig.url", "");
    app::Bot bot(1);
    std::string err;
    ASSERT_TRUE(w.world.LoadBuildList(&err)) << err;
    ASSERT_TRUE(w.world.LoadScene(0, &err)) << err;
    bool formSeen = false;
    while (platform::Time::RealTime() < 10.0 && AdMediationInit::ReleaseCount() == 0) {
        formSeen |= w.world.FindObjectOfType<platform::ConsentFormView>() != nullptr;
        bot.BeforeFrame(w.world, w.dt);
        platform::Input::BeginFrame();
        w.world.Step(w.dt);
    }
    EXPECT_TRUE(formSeen);
    EXPECT_EQ(AdMediationInit::ReleaseCount(), 1);
    EXPECT_TRUE(w.Logged("the ad start was released"));
    EXPECT_LT(platform::Time::RealTime(), 3.0) << "answered within moments";
    w.Step();
    EXPECT_EQ(w.world.FindObjectOfType<platform::ConsentFormView>(), nullptr);
}

}  // namespace

// The device facts: the install's identifier and whether the internet can be reached.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/outside/DeviceStatus.h"
#include "platform/outside/ServiceSettings.h"
#include "support/OutsideTest.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

using DeviceFixture = test::FreshServices;

// Polls until the answer equals until or ten seconds have passed, and returns the last answer
// either way, so a wrong one shows up in the caller's EXPECT_EQ instead of hanging the run.
NetworkReachability WaitForAnswer(test::TestWorld& w, NetworkReachability until) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    NetworkReachability r = DeviceStatus::InternetReachability();
    while (r != until && std::chrono::steady_clock::now() < end) {
        // The sleep gives a check that runs in the background real time to finish, and the step
        // then runs one frame in which a result can be delivered.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        w.Step();
        r = DeviceStatus::InternetReachability();
    }
    return r;
}

TEST(DeviceStatus, TheIdentifierIsMadeOnceAndKeptInTheDataFolder) {
    DeviceFixture f;
    const std::string dir = test::ScratchDir("device-id");
    // Set before the first read, so the identifier is written to the scratch folder, where the
    // damaged file is planted below.
    ServiceSettings::Override("device.dataFolder", dir);
    const std::string id = DeviceStatus::UniqueIdentifier();
    // 32 lowercase hex digits at 4 bits each make 128 bits; npos on the next line means no other
    // character occurs.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    DeviceStatus::ResetForTests();  // the next launch reads it back
    EXPECT_EQ(DeviceStatus::UniqueIdentifier(), id);

    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the identifier is read again.
    std::ofstream(dir + "/device-id") << "../../etc/passwd\n";  // damaged: a new one
    DeviceStatus::ResetForTests();
    const std::string fresh = DeviceStatus::UniqueIdentifier();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 32u);

    // No ResetForTests comes in between, so the setting wins even over an identifier already
    // handed out.
    ServiceSettings::Override("device.uniqueIdentifier", "set-by-the-tester");
    EXPECT_EQ(DeviceStatus::UniqueIdentifier(), "set-by-the-tester");
}

TEST(DeviceStatus, ReachabilityByTheSettingOrByARealConnection) {
    DeviceFixture f;
    test::TestWorld w;
    ServiceSettings::Override("device.reachability", "none");
    EXPECT_EQ(DeviceStatus::InternetReachability(), NetworkReachability::NotReachable);
    ServiceSettings::Override("device.reachability", "reachable");
    EXPECT_NE(DeviceStatus::InternetReachability(), NetworkReachability::NotReachable);

    // Checking with nothing remote configured (file addresses only): nothing to reach.
    ServiceSettings::Override("device.reachability", "check");
    ServiceSettings::Override("remoteConfig.url", "file:///tmp/remote.json");
    ServiceSettings::Override("analytics.collectorUrl", "");
    // A file address does not count as a target, and with no target the check must not report the
    // network as down.
    EXPECT_TRUE(DeviceStatus::ReachabilityTarget().empty());
    EXPECT_NE(DeviceStatus::InternetReachability(), NetworkReachability::NotReachable);
}

TEST(DeviceStatus, ACheckTellsAHostThatRefusesFromOneThatAnswers) {
    DeviceFixture f;
    test::LoopbackHttpServer server;  // answers 404 to anything: still an answer
    ServiceSettings::Override("device.reachability", "check");
    ServiceSettings::Override("device.reachabilityCheckSeconds", "1");
    // The collector set on the next line does answer, so NotReachable can only come from this
    // address being checked first.
    ServiceSettings::Override("device.reachabilityUrl", test::DeadUrl("/"));
    ServiceSettings::Override("analytics.collectorUrl", server.Url("/collect"));
    test::TestWorld w;
    EXPECT_EQ(WaitForAnswer(w, NetworkReachability::NotReachable),
              NetworkReachability::NotReachable);
    // The collector's host is the one checked when no address of its own is set.
    ServiceSettings::Override("device.reachabilityUrl", "");
    EXPECT_EQ(DeviceStatus::ReachabilityTarget(), server.Url("/collect"));
    EXPECT_EQ(WaitForAnswer(w, NetworkReachability::ReachableViaLocalAreaNetwork),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    // At least one, not exactly one, since the check may be repeated while WaitForAnswer polls.
    EXPECT_GE(server.Hits("/collect"), 1);
}

}  // namespace

// The device facts: the install's identifier and whether the internet can be reached.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// A TCP port on 127.0.0.1 that listens (the handshake completes) or, closed, refuses.
struct LocalPort {
    int fd = -1;
    int port = 0;
    explicit LocalPort(bool listening) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        if (listening) {
            listen(fd, 4);
        } else {
            close(fd);
            fd = -1;
        }
    }
    ~LocalPort() {
        if (fd >= 0) close(fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
};

NetworkReachability WaitForAnswer(test::TestWorld& w, NetworkReachability until) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    NetworkReachability r = DeviceStatus::InternetReachability();
    while (r != until && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        w.Step();
        r = DeviceStatus::InternetReachability();
    }
    return r;
}

TEST(DeviceStatus, TheIdentifierIsMadeOnceAndKeptInTheDataFolder) {
    DeviceFixture f;
    const std::string dir = test::ScratchDir("device-id");
    ServiceSettings::Override("device.dataFolder", dir);
    const std::string id = DeviceStatus::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    DeviceStatus::ResetForTests();  // the next launch reads it back
    EXPECT_EQ(DeviceStatus::UniqueIdentifier(), id);

    std::ofstream(dir + "/device-id") << "../../etc/passwd\n";  // damaged: a new one
    DeviceStatus::ResetForTests();
    const std::string fresh = DeviceStatus::UniqueIdentifier();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 32u);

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
    EXPECT_TRUE(DeviceStatus::ReachabilityTarget().empty());
    EXPECT_NE(DeviceStatus::InternetReachability(), NetworkReachability::NotReachable);
}

TEST(DeviceStatus, ACheckOfAHostThatRefusesSaysNotReachable) {
    DeviceFixture f;
    LocalPort closed(false);
    ServiceSettings::Override("device.reachability", "check");
    ServiceSettings::Override("device.reachabilityUrl", closed.Url());
    test::TestWorld w;
    EXPECT_EQ(WaitForAnswer(w, NetworkReachability::NotReachable),
              NetworkReachability::NotReachable);
}

TEST(DeviceStatus, ACheckOfAHostThatAnswersSaysReachable) {
    DeviceFixture f;
    LocalPort open(true);
    ServiceSettings::Override("device.reachability", "check");
    ServiceSettings::Override("device.reachabilityCheckSeconds", "1");
    ServiceSettings::Override("analytics.collectorUrl", open.Url());  // the collector's host
    test::TestWorld w;
    EXPECT_EQ(DeviceStatus::ReachabilityTarget(), open.Url());
    // Give the first probe time to answer; it must not have said unreachable.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(WaitForAnswer(w, NetworkReachability::ReachableViaLocalAreaNetwork),
              NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace

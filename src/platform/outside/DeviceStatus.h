#pragma once
// The device facts the outside services ask for: a unique identifier of this install and
// whether the internet can be reached.
//
// - UniqueIdentifier(): the setting "device.uniqueIdentifier" when set; else 32 random hex
//   digits made once and kept in the file "device-id" of the game's data folder (in memory
//   only when there is no data folder). Nothing of the machine itself is read.
// - InternetReachability(): by the setting "device.reachability": "reachable", "none", or
//   "check" (the default), which really asks the first http(s) address among
//   "device.reachabilityUrl", "analytics.collectorUrl" and "remoteConfig.url", every
//   "device.reachabilityCheckSeconds", through the HTTP client (its worker thread and its
//   timeouts): any HTTP answer means reachable, no answer means not. With no such address
//   there is nothing to reach and the answer is reachable; until the first check answers,
//   the device counts as reachable.
// Main thread only.
#include <memory>
#include <string>

#include "platform/scene/World.h"

namespace platform {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class DeviceStatus : public WorldSystem {
public:
    static constexpr const char* kIdFile = "device-id";

    DeviceStatus() = default;
    ~DeviceStatus() override;
    // Asks again when a check is due.
    void Update(float dt) override;

    static std::string UniqueIdentifier();
    static NetworkReachability InternetReachability();
    // The game's data folder: the folder of the preferences file (empty when the store lives
    // in memory only), or the setting "device.dataFolder" when set.
    static std::string DataFolder();
    // Forgets the identifier read or made (tests).
    static void ResetForTests();

    // The address "check" tries; empty when there is none to try.
    static std::string ReachabilityTarget();

private:
    NetworkReachability Reachability();
    void Check();

    bool checking_ = false;  // "check" was asked for: keep checking
    bool asking_ = false;    // a request is out
    double nextCheckAt_ = 0;
    int answer_ = -1;  // -1: no answer yet, 0: not reachable, 1: reachable
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform

#pragma once
// The device facts the outside services ask for: a unique identifier of this install and
// whether the internet can be reached.
//
// - UniqueIdentifier(): the setting "device.uniqueIdentifier" when set; else 32 random hex
//   digits made once and kept in the file "device-id" of the game's data folder (in memory
//   only when there is no data folder). Nothing of the machine itself is read.
// - InternetReachability(): by the setting "device.reachability": "reachable", "none", or
//   "check" (the default), which really tries to connect to the host of the first http(s)
//   address among "device.reachabilityUrl", "analytics.collectorUrl" and
//   "remoteConfig.url", every "device.reachabilityCheckSeconds" on a worker thread. With no
//   such address there is nothing to reach and the answer is reachable; until the first
//   check answers, the device counts as reachable.
// Main thread only (the worker only answers through an atomic).
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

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

    DeviceStatus();
    ~DeviceStatus() override;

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
    void Probe(const std::string& url, double periodSeconds, double timeoutSeconds);

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> answer_{-1};  // -1: no answer yet
    std::string probing_;          // the address the worker tries
};

}  // namespace platform

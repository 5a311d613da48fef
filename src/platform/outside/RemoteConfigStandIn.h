#pragma once
// The local stand-in of the remote configuration service: the document at the address of the
// setting "remoteConfig.url", fetched with the HTTP client (its timeouts and size cap). A
// fetch that fails (no network, a server that hangs past the timeout, a bad document) leaves
// the last activated values as they were.
#include <memory>

#include "platform/outside/RemoteConfig.h"

namespace platform {

class RemoteConfigStandIn : public RemoteConfigService {
public:
    RemoteConfigStandIn();
    ~RemoteConfigStandIn() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void FetchAsync(double cacheExpirationSeconds,
                    std::function<void(const ServiceTask&)> done) override;
    LastFetchStatus GetLastFetchStatus() const override { return lastFetchStatus_; }
    void ActivateAsync(std::function<void(bool activated)> done) override;
    RemoteConfigValue GetValue(std::string_view key) const override;

    // The address the stand-in fetches (the setting, read at each fetch).
    static std::string Url();

private:
    LastFetchStatus lastFetchStatus_ = LastFetchStatus::Success;
    RemoteConfigValues fetched_;
    bool haveFetched_ = false;
    RemoteConfigValues active_;
    double lastSuccessAt_ = -1;  // real time of the last successful fetch
    // Answers that arrive after the stand-in was replaced do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform

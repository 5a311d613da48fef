/*
 * Moves a settings document through two stages: a fetch parses it into fetched_, and activation
 * moves it into active_, the map that GetValue reads. New values therefore show only after a fetch
 * has succeeded and an activation has followed. Completions run later, from the dispatcher or the
 * HTTP answer, and check the shared alive_ flag first because the object may be gone by then.
 */
#include "platform/outside/RemoteConfigStandIn.h"

#include "platform/outside/Http.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/outside/ThreadDispatcher.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace platform {

RemoteConfigStandIn::RemoteConfigStandIn() = default;
// Pending callbacks hold their own share of the flag, so it outlives the object and can still tell
// them to do nothing.
RemoteConfigStandIn::~RemoteConfigStandIn() {
    *alive_ = false;
}

std::string RemoteConfigStandIn::Url() {
    return ServiceSettings::GetString("remoteConfig.url");
}

void RemoteConfigStandIn::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    const std::string url = Url();
    std::string why;
    DependencyStatus status = DependencyStatus::Available;
    if (url.empty()) {
        status = DependencyStatus::UnavailableMissing;
        Log::Info("remote config: no address configured (remoteConfig.url)");
    } else if (!IsFetchableUrl(url, &why)) {
        status = DependencyStatus::UnavailableOther;
        Log::Warning("remote config: cannot use the address '" + url + "': " + why);
    }
    ThreadDispatcher::Ensure();
    ThreadDispatcher::AddAction([alive = alive_, done = std::move(done), status] {
        if (*alive && done) done(status);
    });
}

void RemoteConfigStandIn::FetchAsync(double cacheExpirationSeconds,
                                     std::function<void(const ServiceTask&)> done) {
    ThreadDispatcher::Ensure();
    // A lastSuccessAt_ below zero means nothing was fetched yet. With an expiration of 3600, a
    // success at 100 and the time at 200, the age of 100 is young enough and no request is made;
    // fetched_ stays as it is.
    if (cacheExpirationSeconds > 0 && lastSuccessAt_ >= 0 &&
        Time::RealTime() - lastSuccessAt_ < cacheExpirationSeconds) {
        lastFetchStatus_ = LastFetchStatus::Success;
        ThreadDispatcher::AddAction([alive = alive_, done = std::move(done)] {
            if (*alive && done) done(ServiceTask{});
        });
        return;
    }
    HttpClient* http = HttpClient::Of();
    if (!http) {
        lastFetchStatus_ = LastFetchStatus::Failure;
        ThreadDispatcher::AddAction([alive = alive_, done = std::move(done)] {
            if (*alive && done) done(ServiceTask{true, true, "no world to fetch in"});
        });
        return;
    }
    lastFetchStatus_ = LastFetchStatus::Pending;
    const std::string url = Url();
    http->Get(url, [this, alive = alive_, url, done = std::move(done)](const HttpResponse& r) {
        // Must come before any member is touched, since `this` may dangle once the flag is false.
        if (!*alive) return;
        ServiceTask task;
        RemoteConfigValues values;
        std::vector<std::string> problems;
        std::string err;
        if (!r.ok) {
            task.isFaulted = true;
            task.error = r.error;
        } else if (!ParseRemoteConfigDocument(r.body, &values, &err, &problems)) {
            task.isFaulted = true;
            task.error = "the document is bad: " + err;
        }
        for (const auto& p : problems) Log::Warning("remote config: " + url + ": " + p);
        if (task.isFaulted) {
            lastFetchStatus_ = LastFetchStatus::Failure;
            Log::Info("remote config: fetch from " + url + " failed: " + task.error);
        } else {
            lastFetchStatus_ = LastFetchStatus::Success;
            // Replaces an earlier fetch that was never activated. The time moves only on success,
            // so a failed fetch does not start a new cache period.
            fetched_ = std::move(values);
            haveFetched_ = true;
            lastSuccessAt_ = Time::RealTime();
        }
        // Runs last, so the callback already sees the new status and may activate at once.
        if (done) done(task);
    });
}

void RemoteConfigStandIn::ActivateAsync(std::function<void(bool activated)> done) {
    // Noted before the flag is cleared below. The values change inside this call; only the answer
    // waits for the dispatcher.
    const bool activated = haveFetched_;
    if (haveFetched_) {
        active_ = std::move(fetched_);
        // A moved-from map has unspecified contents, so it is emptied explicitly.
        fetched_.clear();
        haveFetched_ = false;
    }
    ThreadDispatcher::Ensure();
    ThreadDispatcher::AddAction([alive = alive_, done = std::move(done), activated] {
        if (*alive && done) done(activated);
    });
}

RemoteConfigValue RemoteConfigStandIn::GetValue(std::string_view key) const {
    auto it = active_.find(key);
    return it == active_.end() ? RemoteConfigValue() : it->second;
}

}  // namespace platform

#pragma once
// The remote configuration service: a key-value document of settings kept on a server.
// The game checks the service, fetches the document, activates what was fetched and reads
// values by key as text, flag or 64-bit integer. Every completion runs on the main thread
// (through the ThreadDispatcher), never inside the call that started it.
//
// The stand-in (RemoteConfigStandIn) fetches the document with the HTTP client from the
// address in the setting "remoteConfig.url" (by default a file address of
// assets/config/remote.json, so it works offline; an http://127.0.0.1:... address works the
// same way). The document is a JSON object of keys and texts, numbers or flags:
//
//   {"RW_ACTIVE_android": true, "TARGET_FRAME_RATE_android": 60, "RW_TIME_FREQUENCY_LOGIC_android":
//   "AND"}
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DependencyStatus { Available = 0, UnavailableMissing = 1, UnavailableOther = 2 };
enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };

// The end of an asynchronous service step. A task that failed has still completed.
struct ServiceTask {
    bool isCompleted = true;
    bool isFaulted = false;
    std::string error;
};

// One value of the document, held as text as the service keeps it. A key the document does
// not hold reads as the empty answer: empty text, false, 0.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    explicit RemoteConfigValue(std::string text) : text_(std::move(text)), present_(true) {}

    bool HasValue() const { return present_; }
    const std::string& StringValue() const { return text_; }
    // true, 1, yes, on / false, 0, no, off and the empty text (any case). Anything else reads
    // as false and clears *valid.
    bool BooleanValue(bool* valid = nullptr) const;
    // A decimal integer (a whole number written with a fraction, 60.0, counts); anything else
    // reads as 0 and clears *valid. The empty text is 0.
    int64_t LongValue(bool* valid = nullptr) const;

private:
    std::string text_;
    bool present_ = false;
};

using RemoteConfigValues = std::map<std::string, RemoteConfigValue, std::less<>>;

// Reads a remote settings document. Entries that are not texts, numbers or flags (objects,
// arrays, null) and bad keys are left out, each with a line in *problems. False, with the
// reason in *error, when the bytes are not a JSON object. A pure function of its input.
bool ParseRemoteConfigDocument(std::string_view bytes, RemoteConfigValues* out, std::string* error,
                               std::vector<std::string>* problems = nullptr);

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    // The service in use: the stand-in unless another one was installed.
    static RemoteConfigService& DefaultInstance();
    // Tests: installs a service (nullptr: back to a fresh stand-in).
    static void SetInstanceForTests(RemoteConfigService* service);

    // "Available" when the service can be used (the stand-in: an address is configured).
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // Asks the server for the document unless the last successful fetch is younger than
    // `cacheExpirationSeconds` (0: always ask).
    virtual void FetchAsync(double cacheExpirationSeconds,
                            std::function<void(const ServiceTask&)> done) = 0;
    virtual LastFetchStatus GetLastFetchStatus() const = 0;
    // Makes the fetched values the ones GetValue answers; true when there were new ones.
    virtual void ActivateAsync(std::function<void(bool activated)> done) = 0;
    virtual RemoteConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace platform

#pragma once
// The game's remotely tunable settings and the rewarded-ad allowance.
//
// At creation the table holds the built-in defaults; the remote configuration service is
// checked, fetched (always from the server) and activated, and then every entry is replaced
// by the service's value. Keys are the base names below followed by `_platformName` (scene
// value; when empty, the setting "remoteConfig.platformName"), except "ANDROID_URL" and
// "IOS_URL". With no service, no network or a failed fetch the defaults stay for the run.
//
// The allowance: `_RWRemainingCount` rewarded ads may still be shown. A real-time routine
// refills it every 3 s tick when the refill test passes (finished levels and elapsed time
// against the thresholds of the settings). Each finished level counts once.
//
// Preferences: "levelFlagRW" (finished levels since the last refill), "FirstPlayRW" (1 once
// the first refill happened or the game was quit once), "FrameRate" (a frame-rate override
// nobody writes), "PlayedLevel" (read by the review rule).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "core/LevelData.h"
#include "core/Singleton.h"
#include "platform/outside/AdEvents.h"
#include "platform/outside/RemoteConfig.h"
#include "platform/scene/Routine.h"

class RemoteConfigManager : public Singleton<RemoteConfigManager> {
public:
    using RemoteSetting = std::variant<bool, int32_t, std::string>;

    float timeFlagRW = 0.f;
    // Fresh values have been applied (read by the cloud analytics gate).
    bool isInitCloud = false;
    std::string _platformName;
    int32_t _RWRemainingCount = 0;
    std::map<std::string, RemoteSetting, std::less<>> remoteConfigData;
    std::shared_ptr<const LevelData> _levelData;

    static constexpr float kTickSeconds = 3.f;
    static constexpr float kTimeFlagCap = 2000.f;
    static constexpr int kMinFrameRate = 30;
    static constexpr const char* kLevelFlagKey = "levelFlagRW";
    static constexpr const char* kFirstPlayKey = "FirstPlayRW";
    static constexpr const char* kFrameRateKey = "FrameRate";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Finished levels counted since the last refill ("levelFlagRW").
    int levelFlagRW() const;
    void SetLevelFlagRW(int value);

    // Getters of the settings.
    int GetRWRemainingCount() const { return _RWRemainingCount; }
    bool ControlShowRWAd();
    bool GetRateLevel(int level) const;
    std::string GetRateURL() const;
    bool GetNetworkControl() const;
    bool IsDailyAmountRW() const;
    int GetDailyAmount() const;
    int GetDailyTime() const;
    int GetMoveWaitingDelay() const;
    int GetExtraWeaponCount() const;
    bool IsChangeWeaponOpen() const;

    // The table: a setting by base name (the suffix is added here).
    bool GetFlag(std::string_view baseName) const;
    int GetInt(std::string_view baseName) const;
    std::string GetText(std::string_view baseName) const;
    // The key a base name is stored and fetched under.
    std::string Key(std::string_view baseName) const;

    // The steps of the start-up, in order.
    void CreateRemoteConfigData();
    void StartCloudTask();
    void FetchDataAsync();
    void FetchComplete();
    void UpdateRemoteValues(platform::RemoteConfigService& service);
    void SetApplicationTargetFrameRate();
    void InitializeEvents();
    platform::Routine SetRW();

    // On OnFinishLevel.
    void FlagIncrease();
    // On every rewarded ad displayed, whoever asked for it.
    void DiscreaseRwRemainingControl(const std::string& adUnit, const platform::AdInfo& adInfo);
    // When the game ends.
    void OnApplicationQuit();

private:
    bool RefillTest(std::string_view levelKey, std::string_view timeKey);
    void DetachEvents();
    bool eventsAttached_ = false;
};

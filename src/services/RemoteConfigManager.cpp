/*
 * Keeps the game's settings in one map and runs the allowance of rewarded ads on top of them.
 * Awake fills the map with built-in defaults, so the getters work from then on; dependency check,
 * fetch and activation then follow one another as callbacks, and UpdateRemoteValues overwrites the
 * entries and raises the update event. Meanwhile the SetRW routine counts time and finished levels
 * are counted in prefs; when these counters meet the limits in the settings, the allowance is
 * refilled. Each displayed rewarded ad takes one off.
 */
#include "services/RemoteConfigManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "platform/outside/CrashReporter.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"

namespace {

enum class Kind { Flag, Int, Text };

// One row of the table. Only the member that matches `kind` is used as the value: a Flag row may
// stop after `flag`, while an Int row must still give `flag` a value to reach `number`.
struct SettingDefault {
    const char* name;
    Kind kind;
    bool flag = false;
    int32_t number = 0;
    // Null, unlike an empty text, makes CreateRemoteConfigData take the store page address from
    // the service settings.
    const char* text = "";
    // When false, Key leaves off the platform name.
    bool suffixed = true;
};

// The settings table with its built-in defaults. The store page's address is a setting.
const SettingDefault kSettings[] = {
    {"RW_ACTIVE", Kind::Flag, true},
    {"RW_TIME_FREQUENCY_LOGIC", Kind::Text, false, 0, "AND"},
    {"RW_FIRST_LEVEL", Kind::Int, false, 2},
    {"RW_FIRST_TIME", Kind::Int, false, 60},
    {"RW_RESET_FREQUENCY", Kind::Int, false, 0},
    {"RW_RESET_TIME", Kind::Int, false, 240},
    {"RW_COUNT_PER_FREQUENCY", Kind::Int, false, 5},
    {"RATE_US_SHOW", Kind::Int, false, 3},
    {"TARGET_FRAME_RATE", Kind::Int, false, 60},
    {"NETWORK_CONTROL", Kind::Flag, true},
    {"ANDROID_URL", Kind::Text, false, 0, nullptr, false},
    {"IOS_URL", Kind::Text, false, 0, "", false},
    {"DAILY_GOLD_BONUS", Kind::Int, false, 3000},
    {"DAILY_GOLD_BONUS_TIME", Kind::Int, false, 300},
    {"DAILY_GOLD_BONUS_IS_RW", Kind::Flag, false},
    {"OPEN_CHANGE_WEAPON", Kind::Flag, false},
    {"MOVE_WAITING_DELAY", Kind::Int, false, 1},
    {"EXTRA_WEAPON", Kind::Int, false, 3},
};

const SettingDefault* FindSetting(std::string_view name) {
    for (const auto& s : kSettings)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- start-up

void RemoteConfigManager::Awake() {
    if (!AwakeSingleton()) return;
    if (!_levelData) _levelData = LevelData::Load();
    // Must be known before the defaults are created, since Key builds the map's names from it; a
    // later change would make the getters miss the suffixed entries.
    if (_platformName.empty())
        _platformName = platform::ServiceSettings::GetString("remoteConfig.platformName");
    CreateRemoteConfigData();
    StartCloudTask();
    // Events are attached when enabled (and detached when disabled).
    StartRoutine(SetRW());
    if (platform::World* w = GetWorld())
        w->OnApplicationQuit.Subscribe(this, &RemoteConfigManager::OnApplicationQuit);
}

void RemoteConfigManager::OnEnable() {
    // An instance that is not the live one must stay detached, or each finished level would raise
    // the stored counter twice.
    if (Instance() == this) InitializeEvents();
}

void RemoteConfigManager::OnDisable() {
    DetachEvents();
}

// Builds the name used both in the map and at the service. With a platform name of "_X",
// "EXTRA_WEAPON" becomes "EXTRA_WEAPON_X" while "IOS_URL" stays as it is.
std::string RemoteConfigManager::Key(std::string_view baseName) const {
    const SettingDefault* s = FindSetting(baseName);
    if (s && !s->suffixed) return std::string(baseName);
    return std::string(baseName) + _platformName;
}

void RemoteConfigManager::CreateRemoteConfigData() {
    remoteConfigData.clear();
    for (const auto& s : kSettings) {
        RemoteSetting value;
        switch (s.kind) {
            case Kind::Flag:
                value = s.flag;
                break;
            case Kind::Int:
                value = s.number;
                break;
            case Kind::Text:
                value = s.text ? std::string(s.text)
                               : platform::ServiceSettings::GetString("links.storePageUrl");
                break;
        }
        remoteConfigData[Key(s.name)] = std::move(value);
    }
}

// The answer may come after this component is gone, so the callbacks here and in the next steps
// hold a Ref and stop when it is empty.
void RemoteConfigManager::StartCloudTask() {
    platform::Ref<RemoteConfigManager> self(this);
    platform::RemoteConfigService::DefaultInstance().CheckAndFixDependenciesAsync(
        [self](platform::DependencyStatus status) {
            RemoteConfigManager* m = self.Get();
            if (!m) return;
            // Without the service the defaults hold for the whole run.
            if (status != platform::DependencyStatus::Available) return;
            platform::CrashReporter::SetReportUncaughtExceptionsAsFatal(true);
            m->FetchDataAsync();
        });
}

void RemoteConfigManager::FetchDataAsync() {
    platform::Ref<RemoteConfigManager> self(this);
    // A cache expiry of zero: always ask the server.
    platform::RemoteConfigService::DefaultInstance().FetchAsync(
        0.0, [self](const platform::ServiceTask& task) {
            RemoteConfigManager* m = self.Get();
            // Completed does not mean successful; FetchComplete checks the outcome itself.
            if (m && task.isCompleted) m->FetchComplete();
        });
}

void RemoteConfigManager::FetchComplete() {
    platform::RemoteConfigService& service = platform::RemoteConfigService::DefaultInstance();
    if (service.GetLastFetchStatus() != platform::LastFetchStatus::Success) return;
    platform::Ref<RemoteConfigManager> self(this);
    service.ActivateAsync([self](bool) {
        if (RemoteConfigManager* m = self.Get())
            m->UpdateRemoteValues(platform::RemoteConfigService::DefaultInstance());
    });
}

void RemoteConfigManager::UpdateRemoteValues(platform::RemoteConfigService& service) {
    // Every entry takes the service's answer, also for a key it does not hold (its empty
    // answer). A value that cannot be read as its kind keeps the built-in default.
    for (const auto& s : kSettings) {
        const std::string key = Key(s.name);
        const platform::RemoteConfigValue v = service.GetValue(key);
        bool valid = true;
        switch (s.kind) {
            case Kind::Text:
                // A text has no invalid form, so even an empty answer replaces the default. For
                // "RW_TIME_FREQUENCY_LOGIC" that means RefillTest asks for both tests, just as
                // with "AND".
                remoteConfigData[key] = v.StringValue();
                break;
            case Kind::Flag: {
                const bool b = v.BooleanValue(&valid);
                if (valid) remoteConfigData[key] = b;
                break;
            }
            case Kind::Int: {
                const int64_t n = v.LongValue(&valid);
                if (valid) remoteConfigData[key] = static_cast<int32_t>(n);
                break;
            }
        }
        if (!valid)
            platform::Log::Warning(
                "RemoteConfigManager: " + key + " = '" + v.StringValue() + "' is not a " +
                (s.kind == Kind::Flag ? "flag" : "whole number") + "; the built-in value stays");
    }
    SetApplicationTargetFrameRate();
    isInitCloud = true;
    // Raised last, so that listeners find the new values, the frame rate and isInitCloud already
    // in place.
    EventManager::OnUpdateRemoteConfig.Raise();
}

// A stored rate other than 0 wins over the remote setting and is passed on as it is; only the
// remote value is raised to kMinFrameRate when it lies below.
void RemoteConfigManager::SetApplicationTargetFrameRate() {
    const int stored = platform::PrefsStore::GetInt(kFrameRateKey, 0);
    if (stored != 0)
        platform::Time::SetTargetFrameRate(stored);
    else
        platform::Time::SetTargetFrameRate(std::max(kMinFrameRate, GetInt("TARGET_FRAME_RATE")));
}

void RemoteConfigManager::InitializeEvents() {
    // Keeps a repeated call from subscribing twice, which would count each finished level double.
    if (eventsAttached_) return;
    eventsAttached_ = true;
    platform::AdEvents::OnRewardedAdDisplayedEvent.Subscribe(
        this, &RemoteConfigManager::DiscreaseRwRemainingControl);
    EventManager::OnFinishLevel.Subscribe(this, &RemoteConfigManager::FlagIncrease);
}

void RemoteConfigManager::DetachEvents() {
    if (!eventsAttached_) return;
    eventsAttached_ = false;
    platform::AdEvents::OnRewardedAdDisplayedEvent.Unsubscribe(
        this, &RemoteConfigManager::DiscreaseRwRemainingControl);
    EventManager::OnFinishLevel.Unsubscribe(this, &RemoteConfigManager::FlagIncrease);
}

// ---------------------------------------------------------------- the allowance

int RemoteConfigManager::levelFlagRW() const {
    return platform::PrefsStore::GetInt(kLevelFlagKey, 0);
}

void RemoteConfigManager::SetLevelFlagRW(int value) {
    platform::PrefsStore::SetInt(kLevelFlagKey, value);
}

// Adds one tick per wait instead of measuring the clock. A refill replaces what is left and does
// not add to it: with 5 per refill, 2 left become 5, not 7.
platform::Routine RemoteConfigManager::SetRW() {
    co_await platform::WaitRealtime(kTickSeconds);
    // Every launch after the first quit starts with a full allowance.
    if (platform::PrefsStore::GetInt(kFirstPlayKey, 0) == 1)
        _RWRemainingCount = GetInt("RW_COUNT_PER_FREQUENCY");
    for (;;) {
        co_await platform::WaitRealtime(kTickSeconds);
        // The cap stops the growth, so a time limit above kTimeFlagCap can never be met.
        timeFlagRW = std::min(timeFlagRW + kTickSeconds, kTimeFlagCap);
        if (ControlShowRWAd()) {
            _RWRemainingCount = GetInt("RW_COUNT_PER_FREQUENCY");
            // Both counters restart together; otherwise old time or old levels would count towards
            // the next refill as well.
            timeFlagRW = 0.f;
            SetLevelFlagRW(0);
        }
    }
}

// With the built-in reset limits, 0 levels and 240 seconds, the level test passes at once and time
// alone decides under "AND". Under "OR" the same level limit of 0 would pass on every tick.
bool RemoteConfigManager::RefillTest(std::string_view levelKey, std::string_view timeKey) {
    const bool levelPasses = levelFlagRW() >= GetInt(levelKey);
    const bool timePasses = timeFlagRW >= static_cast<float>(GetInt(timeKey));
    // Exactly "OR": either test suffices; any other text needs both.
    if (GetText("RW_TIME_FREQUENCY_LOGIC") == "OR") return levelPasses || timePasses;
    return levelPasses && timePasses;
}

// Until the stored key is 1 the first-play limits apply (built in: 2 levels and 60 seconds),
// afterwards the reset limits. The first pass writes the key, so this is more than a query: a call
// whose result is dropped uses up the first refill.
bool RemoteConfigManager::ControlShowRWAd() {
    if (!GetFlag("RW_ACTIVE")) return false;
    if (platform::PrefsStore::GetInt(kFirstPlayKey, 0) == 0) {
        const bool pass = RefillTest("RW_FIRST_LEVEL", "RW_FIRST_TIME");
        if (pass) platform::PrefsStore::SetInt(kFirstPlayKey, 1);
        return pass;
    }
    return RefillTest("RW_RESET_FREQUENCY", "RW_RESET_TIME");
}

void RemoteConfigManager::FlagIncrease() {
    SetLevelFlagRW(levelFlagRW() + 1);
}

void RemoteConfigManager::DiscreaseRwRemainingControl(const std::string&, const platform::AdInfo&) {
    // No floor: below zero counts as "not used up" until the next refill.
    --_RWRemainingCount;
}

void RemoteConfigManager::OnApplicationQuit() {
    if (Instance() != this) return;
    // Quitting ends the first-play stage even without a refill: the next launch starts with a full
    // allowance and the reset limits.
    platform::PrefsStore::SetInt(kFirstPlayKey, 1);
}

// ---------------------------------------------------------------- getters

bool RemoteConfigManager::GetFlag(std::string_view baseName) const {
    // A missing name and a setting of another kind both read as false, and the lookup adds no
    // entry to the map.
    auto it = remoteConfigData.find(Key(baseName));
    const bool* v = it == remoteConfigData.end() ? nullptr : std::get_if<bool>(&it->second);
    return v && *v;
}

int RemoteConfigManager::GetInt(std::string_view baseName) const {
    auto it = remoteConfigData.find(Key(baseName));
    // A flag or a text asked for as a number gives 0; nothing is converted.
    const int32_t* v = it == remoteConfigData.end() ? nullptr : std::get_if<int32_t>(&it->second);
    return v ? *v : 0;
}

std::string RemoteConfigManager::GetText(std::string_view baseName) const {
    auto it = remoteConfigData.find(Key(baseName));
    const std::string* v =
        it == remoteConfigData.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

bool RemoteConfigManager::GetRateLevel(int level) const {
    // With the built-in period of 3, level 6 leaves 0 and can pass, while level 7 leaves 1 and
    // cannot.
    const int period = GetInt("RATE_US_SHOW");
    // A period of 0 leaves the level itself as the remainder; -1 divides everything.
    const int remainder = period == 0 ? level : period == -1 ? 0 : level % period;
    const int played = _levelData ? _levelData->PlayedLevel()
                                  : platform::PrefsStore::GetInt(LevelData::kPlayedLevelKey, 0);
    // Without a played level the answer is false, whatever level is passed in.
    return remainder == 0 && played != 0;
}

std::string RemoteConfigManager::GetRateURL() const {
    return GetText("ANDROID_URL");
}
bool RemoteConfigManager::GetNetworkControl() const {
    // False makes NetworkController remove its panel and end the panel routine.
    return GetFlag("NETWORK_CONTROL");
}
bool RemoteConfigManager::IsDailyAmountRW() const {
    return GetFlag("DAILY_GOLD_BONUS_IS_RW");
}
int RemoteConfigManager::GetDailyAmount() const {
    return GetInt("DAILY_GOLD_BONUS");
}
int RemoteConfigManager::GetDailyTime() const {
    return GetInt("DAILY_GOLD_BONUS_TIME");
}
int RemoteConfigManager::GetMoveWaitingDelay() const {
    return GetInt("MOVE_WAITING_DELAY");
}
int RemoteConfigManager::GetExtraWeaponCount() const {
    return GetInt("EXTRA_WEAPON");
}
bool RemoteConfigManager::IsChangeWeaponOpen() const {
    return GetFlag("OPEN_CHANGE_WEAPON");
}

RAILSHOT_COMPONENT(RemoteConfigManager) {
    t.Base<SingletonBase>();
    // A value set in the scene wins: Awake reads the service setting only when this is empty.
    t.Field("_platformName", &RemoteConfigManager::_platformName);
}

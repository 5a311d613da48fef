/*
 * Reads the mission catalog and keeps the player's progress in preferences. OpenMissionLevel loads
 * the scene of the mission stored as playing, and CompletedMissionLevel later uses that same
 * stored index to decide whose stars to write, so it must not change in between. The methods are
 * const because progress lives in PrefsStore and not in the catalog object, which callers share.
 */
#include "missions/MissionData.h"

#include <algorithm>

#include "platform/scene/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/DataAssets.h"
#include "platform/storage/Prefs.h"

using platform::Log;
using platform::PrefsStore;

void MissionModel::Reflect(platform::RecordBuilder<MissionModel>& r) {
    r.Field("name", &MissionModel::name)
        .Field("sceneName", &MissionModel::sceneName)
        .Field("message", &MissionModel::message)
        .Field("objective", &MissionModel::objective)
        .Field("difficulty", &MissionModel::difficulty)
        .Field("recommedTime", &MissionModel::recommedTime)
        .Field("recommedBulletCount", &MissionModel::recommedBulletCount)
        .Field("recommedHealthCount", &MissionModel::recommedHealthCount)
        .Field("gold", &MissionModel::gold)
        .Field("diamond", &MissionModel::diamond);
}

// The key is built from the mission's name: "Bridge" is stored under "BridgeStarsCount". Renaming
// a mission therefore makes its count read as 0 again.
int MissionModel::StarsCount() const {
    return PrefsStore::GetInt(name + "StarsCount", 0);
}

void MissionModel::SetStarsCount(int stars) const {
    PrefsStore::SetInt(name + "StarsCount", stars);
}

namespace {
// Never completed (or a damaged count) divides by nothing: the payout is 1.
int Divided(int base, int stars) {
    const int quotient = stars > 0 ? base / stars : 0;
    // Integer division can reach 0: a base of 1 with 2 stars gives 0, which is raised to 1.
    return std::max(1, quotient);
}
}  // namespace

// Uses the stars stored at the time of the call, so a finish counts only after
// CompletedMissionLevel has run. A base of 100 pays 100, 50 or 33 for 1, 2 or 3 stars.
int MissionModel::GetGold() const {
    return Divided(gold, StarsCount());
}

int MissionModel::GetDiamond() const {
    return Divided(diamond, StarsCount());
}

void MissionData::Reflect(platform::RecordBuilder<MissionData>& r) {
    r.Field("_buttonSprites", &MissionData::_buttonSprites).Field("_levels", &MissionData::_levels);
}

std::shared_ptr<const MissionData> MissionData::Load() {
    std::string error;
    if (auto data = platform::DataAssets::Load<MissionData>("MissionData", &error)) return data;
    Log::Error("MissionData: the mission catalog could not be read; the map is empty");
    // One shared empty catalog, so callers get a valid pointer even after a failed read.
    static const auto kEmpty = std::make_shared<const MissionData>();
    return kEmpty;
}

// Limits only the upper end. With 10 missions, 12 becomes 9, while -1 stays -1 and keeps its
// meaning of none completed.
int MissionData::Clamped(int index) const {
    return std::min(GetLevelsCount() - 1, index);
}

int MissionData::PlayedLevel() const {
    // A damaged value below "none completed" reads as none completed.
    return std::max(-1, PrefsStore::GetInt(kPlayedKey, -1));
}

void MissionData::SetPlayedLevel(int index) const {
    PrefsStore::SetInt(kPlayedKey, Clamped(index));
}

// Read back without clamping: a value stored under a longer catalog can lie past the end, so users
// of the index check its range.
int MissionData::PlayingLevel() const {
    return PrefsStore::GetInt(kPlayingKey, 0);
}

void MissionData::SetPlayingLevel(int index) const {
    PrefsStore::SetInt(kPlayingKey, Clamped(index));
}

// The result refers either into `_levels` or to a static empty model, so a reference to a real
// mission is valid only while the catalog lives.
const MissionModel& MissionData::GetMissionInfo(int order) const {
    static const MissionModel kNone;
    if (order < 0 || order >= GetLevelsCount()) return kNone;
    return _levels[static_cast<size_t>(order)];
}

const std::string& MissionData::GetSprite(int order) const {
    static const std::string kNone;
    if (order < 0 || order >= static_cast<int>(_buttonSprites.size())) return kNone;
    return _buttonSprites[static_cast<size_t>(order)];
}

int MissionData::SceneIndexOf(const std::string& sceneName) {
    platform::World* world = platform::World::Current();
    // An empty name is turned away here, which is how the empty model from GetMissionInfo ends as
    // "no scene".
    if (!world || sceneName.empty()) return -1;
    const auto& list = world->BuildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == sceneName + ".json" || list[i] == sceneName) return static_cast<int>(i);
    return -1;
}

bool MissionData::OpenMissionLevel() const {
    const MissionModel& mission = GetMissionInfo(PlayingLevel());
    const int index = SceneIndexOf(mission.sceneName);
    if (index < 0) {
        Log::Error("MissionData: no scene named '" + mission.sceneName + "' in the build list");
        return false;
    }
    // A non-negative index means SceneIndexOf has just found a current world, so the pointer is
    // not tested again.
    platform::World::Current()->LoadSceneAsync(index);
    return true;
}

// Both limits are inclusive. With limits of 60 seconds and 5 shots, a finish in 60 seconds with 6
// shots earns 2 stars.
int MissionData::StarsFor(const MissionModel& m, int time, int bulletCount) {
    int stars = 1;
    if (m.recommedTime >= time) stars += 1;
    if (m.recommedBulletCount >= bulletCount) stars += 1;
    return std::min(stars, 3);
}

void MissionData::CompletedMissionLevel(int time, int bulletCount) const {
    const int playing = PlayingLevel();
    // Without this test GetMissionInfo would return the nameless empty model, and the stars would
    // be stored under the bare key "StarsCount".
    if (playing < 0 || playing >= GetLevelsCount()) {
        Log::Error("MissionData: the mission being played (" + std::to_string(playing) +
                   ") is not in the catalog; nothing stored");
        return;
    }
    const MissionModel& mission = GetMissionInfo(playing);
    // The latest finish counts, better or worse than before.
    mission.SetStarsCount(StarsFor(mission, time, bulletCount));
    // Every completion moves the progress on, also a replay: it unlocks the next locked one.
    const int played = PlayedLevel();
    // The comparison avoids signed overflow at the largest int. SetPlayedLevel then clamps: with
    // 10 missions, finishing at 9 asks for 10 and stores 9 again.
    SetPlayedLevel(played < 0x7fffffff ? played + 1 : played);
}

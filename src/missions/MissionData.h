#pragma once
// The side missions, in map order, and the player's progress through them.
//
// Stored progress (preferences, 32-bit integers):
//   "PlayedMissionsLevel"   index of the last mission counted as completed (-1 before any)
//   "PlayingMissionLevel"   index of the mission selected last (the one being played)
//   <name> + "StarsCount"   stars of the mission's latest completion (0: never completed)
// Both indices are written clamped to the last mission, so a stale value never points past
// the catalog. Mission i is open when i <= PlayedMissionsLevel + 1.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Record.h"

struct MissionModel {
    std::string name;       // the pop-up's title and the prefix of its stars key
    std::string sceneName;  // the mission's scene (a name of the build list, no ".json")
    std::string message;    // briefing
    std::string objective;
    int difficulty = 1;           // difficulty stars lit in the pop-up
    int recommedTime = 60;        // seconds: limit for the time star
    int recommedBulletCount = 5;  // shots: limit for the shots star
    int recommedHealthCount = 100;
    int gold = 100;
    int diamond = 1;

    int StarsCount() const;
    void SetStarsCount(int stars) const;
    // The automatic payout: the base divided by the stars, at least 1.
    int GetGold() const;
    int GetDiamond() const;

    static void Reflect(platform::RecordBuilder<MissionModel>& r);
};

class MissionData {
public:
    std::vector<std::string> _buttonSprites;  // 0 locked, 1 the next to play, 2 completed
    std::vector<MissionModel> _levels;

    // The catalog "MissionData" (an empty one, with an error logged, when it cannot be read).
    static std::shared_ptr<const MissionData> Load();

    int PlayedLevel() const;
    void SetPlayedLevel(int index) const;
    int PlayingLevel() const;
    void SetPlayingLevel(int index) const;

    int GetLevelsCount() const { return static_cast<int>(_levels.size()); }
    // The mission at `order` (an empty model outside the catalog).
    const MissionModel& GetMissionInfo(int order) const;
    const std::string& GetSprite(int order) const;
    // Loads the scene of the mission being played, asynchronously. False (logged) when the
    // build list has no scene of that name.
    bool OpenMissionLevel() const;
    // The mission being played is won in `time` seconds with `bulletCount` shots: its stars
    // are stored and the next mission unlocks.
    void CompletedMissionLevel(int time, int bulletCount) const;
    // Stars earned for a finish: 1, +1 within the time limit, +1 within the shot limit.
    static int StarsFor(const MissionModel& m, int time, int bulletCount);
    // The build index of a scene name, -1 when the build list has none.
    static int SceneIndexOf(const std::string& sceneName);

    static void Reflect(platform::RecordBuilder<MissionData>& r);

    static constexpr const char* kPlayedKey = "PlayedMissionsLevel";
    static constexpr const char* kPlayingKey = "PlayingMissionLevel";

private:
    int Clamped(int index) const;
};

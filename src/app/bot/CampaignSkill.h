#pragma once
// The whole campaign as one player plays it (--campaign): it keeps a record of every level
// (tries, result, time, lowest health, wallets after, the gun in hand), owns the fail panel's
// choice (play again up to three tries, then skip the level by watching an ad) and, once the
// last level is behind it, prints the table and ends the run.
#include <string>
#include <vector>

#include "app/bot/BotSkill.h"

namespace app {

class CampaignSkill : public BotSkill {
public:
    static constexpr int kTries = 3;           // tries before the level is skipped by an ad
    static constexpr double kSkipWait = 20.0;  // real seconds to wait for the skip's ad

    struct LevelRecord {
        int index = 0;  // build index
        std::string scene, name;
        int tries = 1;
        std::string result;  // "win" or "skipped"
        double seconds = 0;  // game time of the deciding try, from its scene's start
        int lowestHealth = 0;
        int fullHealth = 0;  // the health the deciding try started with
        int gold = 0, diamonds = 0;
        std::string gun;
    };

    BotPhase Phase() const override { return BotPhase::Always; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnSceneLoaded(Bot& bot, int buildIndex) override;
    void OnBusEvent(Bot& bot, const char* name) override;

    const std::vector<LevelRecord>& Records() const { return records_; }
    // The finished table, one line per level, with a summary line at the end.
    std::string Table() const;

private:
    bool FailPanel(Bot& bot, platform::World& world);
    void Decide(Bot& bot, const char* result);

    std::vector<LevelRecord> records_;
    LevelRecord current_;
    bool inLevel_ = false;  // current_ is a campaign level being played
    bool failed_ = false;   // the current try ended in a fail
    bool decided_ = false;  // the current level was won or skipped
    double tryStart_ = 0;
    int lowest_ = 0;
    int full_ = 0;
    std::string gun_;
    double skipWaitFrom_ = -1;
    bool skipPressed_ = false;
};

}  // namespace app

/*
 * Follows a campaign run level by level, writing one record for each and retrying or skipping the
 * ones that fail. Step samples health and gun during play and handles the fail panel afterwards.
 * Bus events store the outcome of a try, and OnSceneLoaded decides whether the next scene is a
 * retry or closes the record. Past the last level it prints the table and ends the run. Outside a
 * campaign run the callbacks return at once.
 */
#include "app/bot/CampaignSkill.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "app/bot/Bot.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponData.h"

namespace app {

using namespace platform;

namespace {
// The campaign's build indices: firstLevel up to its last chapter's fifth scene.
int FirstLevel() {
    return LevelData::Load()->firstLevel;
}
// Counts five build indices to a chapter: a first level of 2 and 4 chapters give 2 + 20 - 1 = 21.
int LastLevel() {
    const auto data = LevelData::Load();
    return data->firstLevel + data->GetChapterCount() * 5 - 1;
}
// With a first level of 2, index 9 gives n = 7, which is entry 2 of chapter 1, both counted from
// zero. An index outside the chapters, or past a chapter's own levels, gives an empty name.
std::string LevelName(int index) {
    const auto data = LevelData::Load();
    const int n = index - data->firstLevel;
    if (n < 0 || n / 5 >= data->GetChapterCount()) return {};
    const ChapterInfo& chapter = data->_chapters[static_cast<size_t>(n / 5)];
    if (n % 5 >= chapter.GetLevelCount()) return {};
    return chapter._levels[static_cast<size_t>(n % 5)].levelName;
}
}  // namespace

// Resets the samples of the try first, which loses nothing: the outcome was copied into current_
// when the event came. Then either the same undecided level counts as another try, or a decided
// one is recorded and a new record may begin.
void CampaignSkill::OnSceneLoaded(Bot& bot, int buildIndex) {
    if (!bot.Campaign()) return;
    skipWaitFrom_ = -1;
    skipPressed_ = false;
    tryStart_ = Time::GameTime();
    lowest_ = INT_MAX;  // the worn outfit sets the health the level starts with
    full_ = 0;
    gun_.clear();
    // A different scene without a win settles the level here, and control goes on to the recording
    // below.
    if (inLevel_ && !decided_ && buildIndex != current_.index) {
        // Led on without a win: the fail panel's skip (or something else took the player on).
        current_.result = failed_ ? "skipped" : "left";
        decided_ = true;
    }
    if (inLevel_ && buildIndex == current_.index && !decided_) {  // the same level again
        // The record stays open over the retry, and clearing failed_ lets OnBusEvent accept the
        // next outcome.
        ++current_.tries;
        failed_ = false;
        return;
    }
    if (inLevel_ && decided_) {
        // The panel has paid and led on: the wallets now hold what the level earned.
        current_.gold = GoldManager::Gold();
        current_.diamonds = DiamondManager::Diamond();
        records_.push_back(current_);
        const LevelRecord& r = records_.back();
        std::printf(
            "campaign: level=%d %s \"%s\" %s tries=%d t=%.1f lowest=%d of=%d gold=%d "
            "diamonds=%d gun=%s\n",
            r.index, r.scene.c_str(), r.name.c_str(), r.result.c_str(), r.tries, r.seconds,
            r.lowestHealth, r.fullHealth, r.gold, r.diamonds, r.gun.c_str());
        std::fflush(stdout);
        if (r.index >= LastLevel()) {
            std::printf("%s", Table().c_str());
            std::fflush(stdout);
            int skipped = 0;
            std::string which;
            for (const LevelRecord& rec : records_)
                if (rec.result != "win") {
                    // Anything but a win counts, so levels 7 and 12 give a count of 2 and the list
                    // "7, 12".
                    ++skipped;
                    which += (which.empty() ? "" : ", ") + std::to_string(rec.index);
                }
            if (skipped)
                bot.Fail("campaign: " + std::to_string(skipped) + " level" +
                         (skipped == 1 ? "" : "s") + " not won in " + std::to_string(kTries) +
                         " tries (" + which + ")");
            bot.FinishRun();
        }
    }
    // Reached after a record is closed or when none was open. A scene outside the campaign's range
    // leaves inLevel_ false, and the other callbacks then ignore it.
    inLevel_ = false;
    decided_ = failed_ = false;
    if (buildIndex < FirstLevel() || buildIndex > LastLevel()) return;
    inLevel_ = true;
    current_ = LevelRecord{};
    current_.index = buildIndex;
    current_.name = LevelName(buildIndex);
    if (World* w = World::Current()) current_.scene = w->ActiveSceneName();
}

// Only the first outcome of a try counts. A win decides the level, but a fail leaves it undecided
// because a retry may still win it.
void CampaignSkill::OnBusEvent(Bot& bot, const char* name) {
    if (!bot.Campaign() || !inLevel_ || decided_ || failed_) return;
    if (std::strcmp(name, "OnWin") == 0) {
        Decide(bot, "win");
    } else if (std::strcmp(name, "OnFail") == 0) {
        failed_ = true;
        current_.seconds = Time::GameTime() - tryStart_;
        current_.lowestHealth = 0;
        current_.fullHealth = full_;
        current_.gun = gun_;
    }
}

void CampaignSkill::Decide(Bot&, const char* result) {
    decided_ = true;
    current_.result = result;
    if (std::strcmp(result, "win") == 0) {
        current_.seconds = Time::GameTime() - tryStart_;
        // INT_MAX means no health was sampled in this try, and it is stored as 0.
        current_.lowestHealth = lowest_ == INT_MAX ? 0 : lowest_;
        current_.fullHealth = full_;
        current_.gun = gun_;
    }
}

// While the level is on this only watches and returns false, so it does not hold up the skills
// after it. Once the level has ended it takes the frame if the try failed, and leaves a win to the
// others.
bool CampaignSkill::Step(Bot& bot, World& world) {
    if (!bot.Campaign() || !inLevel_) return false;
    // What a player would see on the HUD: the heart's number and the gun in hand.
    if (!bot.LevelEnded()) {
        // Only once the level is on: the worn outfit's health comes with the start.
        const GameManager* gm = GameManager::instance.Get();
        if (!gm || !gm->isGameStart) return false;
        PlayerController* pc = PlayerController::instance.Get();
        PlayerHealth* health = pc ? pc->playerHealth.Get() : nullptr;
        if (health) {
            // Readings of 100, 60 and 80 give a lowest of 60 and a full health of 100. Health
            // below zero counts as 0.
            lowest_ = std::min(lowest_, std::max(0, health->playerHealth));
            full_ = std::max(full_, health->playerHealth);
        }
        if (WeaponController* wc = WeaponController::instance.Get()) {
            const auto weapons = WeaponData::Load();
            const size_t i = static_cast<size_t>(wc->currentWeapon);
            // The index is checked against the list before use; an upgrade level of 0 is shown as
            // "L1".
            if (i < weapons->weapons.size())
                gun_ = weapons->weapons[i].TypeName() + " L" +
                       std::to_string(weapons->weapons[i].UpgradeLevel() + 1);
        }
        return false;
    }
    return failed_ && !decided_ && FailPanel(bot, world);
}

// Returns true on every path, even while waiting, so that no later skill presses something else on
// the fail panel. The result line is told only when a tap really went out.
bool CampaignSkill::FailPanel(Bot& bot, World& world) {
    Object* restart = world.Find("UI/FailPanel/Card/RestartButton");
    Object* skip = world.Find("UI/FailPanel/Card/SkipButton");
    if (!restart || !restart->ActiveInHierarchy()) return true;  // the panel is on its way
    if (current_.tries < kTries) {
        if (bot.TapButton(world, restart)) bot.TellResult();
        return true;
    }
    // The third try failed: skip the level by the panel's ad, once an ad is ready.
    if (skipWaitFrom_ < 0) skipWaitFrom_ = Time::RealTime();
    // A missing skip button is treated like one that cannot be pressed yet, and the wait goes on.
    auto* skipButton = skip ? skip->GetComponent<Button>() : nullptr;
    if (skipButton && skipButton->IsInteractable()) {
        if (bot.TapButton(world, skip)) {
            // From here the restart below is ruled out, however long the skip takes to lead on;
            // the next scene load clears the flag.
            skipPressed_ = true;
            bot.TellResult();
        }
        return true;
    }
    if (!skipPressed_ && Time::RealTime() - skipWaitFrom_ > kSkipWait) {
        // No ad came: play it once more rather than stand at the panel.
        if (bot.TapButton(world, restart)) bot.TellResult();
    }
    return true;
}

// Builds the summary from the closed records, with a heading, one row per level and a line of
// totals.
std::string CampaignSkill::Table() const {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "campaign: %-5s %-20s %5s %-7s %7s %10s %7s %8s  %s\n",
                  "level", "name", "tries", "result", "time", "lowest", "gold", "diamonds", "gun");
    out += line;
    int firstTry = 0;
    double total = 0;
    for (const LevelRecord& r : records_) {
        // The name is padded and also cut to 20 characters to keep the columns in line, and
        // snprintf cuts any row too long for the buffer.
        std::snprintf(line, sizeof line,
                      "campaign: %-5d %-20.20s %5d %-7s %7.1f %6d/%-3d %7d %8d  %s\n", r.index,
                      r.name.c_str(), r.tries, r.result.c_str(), r.seconds, r.lowestHealth,
                      r.fullHealth, r.gold, r.diamonds, r.gun.c_str());
        out += line;
        if (r.result == "win" && r.tries == 1) ++firstTry;
        // A record's seconds are overwritten at each outcome and timed from the latest scene load,
        // so the total leaves out earlier failed tries.
        total += r.seconds;
    }
    // Whatever is not a win goes into the skipped count, including levels marked "left".
    std::snprintf(
        line, sizeof line,
        "campaign: %zu level%s, %d won at the first try, %zu skipped, %.0f s of play\n",
        records_.size(), records_.size() == 1 ? "" : "s", firstTry,
        static_cast<size_t>(std::count_if(records_.begin(), records_.end(),
                                          [](const LevelRecord& r) { return r.result != "win"; })),
        total);
    out += line;
    return out;
}

}  // namespace app

#pragma once
// The bot behind --autoplay: it plays like a person, through the same input as a finger.
// It reads where things are (enemies, the camera, buttons on screen) and what the HUD would
// tell a player (ammunition, health, the end panel), and it presses: it taps to start, drags
// the view onto the nearest living enemy, lifts to shoot, and taps through the end panel.
// It never changes game state itself.
//
// What it knows how to do lives in skills (BotSkill.h), one per thing a player does: answer
// the consent form, sit through an ad, shop, fight, go through the end panel. Each frame the
// skills of the moment's phase are asked in order and the first with something to do takes
// the hand. A new feature teaches the bot by adding a skill in its own file and one line in
// Bot::Bot.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/bot/BotSkill.h"

namespace platform {
class World;
class Object;
}  // namespace platform

namespace app {

class Bot {
public:
    // With `campaign` the bot plays until the campaign's last level is behind it (CampaignSkill).
    // `seed` varies its reactions from one run to the next (its own generator: the game's
    // random numbers are left as they are).
    explicit Bot(int levelsToFinish, bool campaign = false, uint64_t seed = 1);
    ~Bot();

    // Feeds this frame's input (call before Input::BeginFrame).
    void BeforeFrame(platform::World& world, float dt);
    // Every raise of the game's event bus.
    void OnBusEvent(const char* name);
    // A scene became active.
    void OnSceneLoaded(int buildIndex);
    // The K levels are finished and the last panel led on to the next scene.
    bool Done() const { return runDone_ || (finished_ >= levelsToFinish_ && sceneAfterEnd_); }
    // A skill that plays the run to its end (a side mission) says it is over.
    void FinishRun() { runDone_ = true; }
    // --mission K: the side mission to play (-1: the campaign).
    void SetMission(int index) { mission_ = index; }
    int Mission() const { return mission_; }
    // Prints a result line of a skill's own ("result: win mission=2 stars=3 t=14.200").
    void TellLine(const std::string& line);
    // A campaign run: whether it went wrong (a level not won in its tries, or the run ended
    // before the campaign did), and why.
    bool Failed() const { return !failReason_.empty() || (campaign_ && !runDone_); }
    std::string FailReason() const;
    // "result: win level=2 t=41.250 gold=100 diamonds=0" per finished level, in order.
    const std::vector<std::string>& Results() const { return results_; }
    // Rewarded ads it sat through (tapped an offer, waited the ad out, closed it).
    int AdsWatched() const { return adsWatched_; }

    // --- The hand, for the skills ---
    enum class Hand { Free, Pressing, Dragging };
    Hand hand() const { return hand_; }
    glm::vec2 Pointer() const { return pointer_; }
    // Finger (or mouse) down at p; the hand is then dragging until Release.
    void PressAndHold(glm::vec2 p);
    void MoveTo(glm::vec2 p);
    void Release();
    // A tap at p: down now, up next frame; the next tap waits the tap gap.
    void TapAt(glm::vec2 p);
    // Taps a UI object (a button) if it is shown, pressable and the hand is ready.
    bool TapButton(platform::World& world, platform::Object* button);
    // A point on screen with no UI over it, for presses that aim or start the level.
    bool FreePoint(platform::World& world, glm::vec2* p) const;
    // The hand's next press or tap waits until then (real time).
    bool Ready() const;
    void WaitUntil(double realTime) { nextActionAt_ = realTime; }
    // The coming frame's time in seconds.
    float FrameSeconds() const { return frameSeconds_; }
    // A player's reaction to something new on screen, in seconds (0.02 to 0.15, by the seed).
    double Reaction();

    // --- What the bot knows of the run ---
    int Level() const { return level_; }
    bool LevelEnded() const { return levelEnded_; }
    // Prints the finished level's result line with the wallets' balances (once per level).
    void TellResult();
    // Counts a rewarded ad the bot started watching.
    void CountAd() { ++adsWatched_; }
    bool Campaign() const { return campaign_; }
    void Fail(std::string reason) { failReason_ = std::move(reason); }

private:
    void Add(std::unique_ptr<BotSkill> skill);
    bool StepPhase(BotPhase phase, platform::World& world);

    std::vector<std::unique_ptr<BotSkill>> skills_;
    int levelsToFinish_;
    bool campaign_ = false;
    std::string failReason_;
    int finished_ = 0;
    bool levelEnded_ = false;
    bool sceneAfterEnd_ = false;
    int level_ = -1;
    std::vector<std::string> results_;
    std::string pendingResult_;
    int adsWatched_ = 0;
    bool runDone_ = false;
    int mission_ = -1;

    Hand hand_ = Hand::Free;
    glm::vec2 pointer_{0};
    double nextActionAt_ = 0;  // real time of the next tap or press
    float frameSeconds_ = 1.f / 60.f;
    std::mt19937_64 reactions_;
};

}  // namespace app

#pragma once
// The bot behind --autoplay: it plays like a person, through the same input as a finger.
// It reads where things are (enemies, the camera, buttons on screen) and what the HUD would
// tell a player (ammunition, health, the end panel), and it presses: it taps to start, drags
// the view onto the nearest living enemy, lifts to shoot, and taps through the end panel.
// It never changes game state itself.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Ref.h"

namespace platform {
class World;
class Object;
}  // namespace platform
class EnemyController;

namespace app {

class Bot {
public:
    explicit Bot(int levelsToFinish) : levelsToFinish_(levelsToFinish) {}

    // Feeds this frame's input (call before Input::BeginFrame).
    void BeforeFrame(platform::World& world, float dt);
    // Every raise of the game's event bus.
    void OnBusEvent(const char* name);
    // A scene became active.
    void OnSceneLoaded(int buildIndex);
    // The K levels are finished and the last panel led on to the next scene.
    bool Done() const { return finished_ >= levelsToFinish_ && sceneAfterEnd_; }
    // "result: win level=2 t=41.250 gold=100 diamonds=0" per finished level, in order.
    const std::vector<std::string>& Results() const { return results_; }
    // Rewarded ads it sat through (tapped an offer, waited the ad out, closed it).
    int AdsWatched() const { return adsWatched_; }

private:
    enum class Hand { Free, Pressing, Dragging };
    void StartLevel(platform::World& world);
    void Fight(platform::World& world);
    void TapThroughPanel(platform::World& world);
    // The main menu's gun shop before the level starts.
    void Shop(platform::World& world);
    // Prints the finished level's result line with the wallets' balances.
    void TellResult();
    // Presses Accept on the consent form when one is up; true while it is.
    bool AnswerConsentForm(platform::World& world);
    EnemyController* PickTarget(platform::World& world);
    bool AimPoint(EnemyController* enemy, glm::vec3* point) const;
    bool FreePoint(platform::World& world, glm::vec2* p) const;
    // Taps a HUD button if it is shown and pressable; false otherwise.
    bool TapButton(platform::World& world, platform::Object* button);
    bool TakeCover(platform::World& world);
    bool ReloadWhenQuiet(platform::World& world, bool targetInSight);
    bool ThrowDynamite(platform::World& world);
    // Three or more enemies in sight close together, and their middle.
    bool FindCrowd(platform::World& world, glm::vec3* centre) const;
    // Hurt where the area offers cover, and not just out of it.
    bool WantsCover() const;
    // An ad on screen: wait it out and close it when it offers the close button.
    bool WatchAd(platform::World& world);
    // Out of sticks with the refill's ad offer on screen: take it.
    bool TakeDynamiteAdOffer(platform::World& world);
    // Living enemies in sight, nearest first.
    std::vector<EnemyController*> EnemiesInSight(platform::World& world) const;
    // A bottle thrown at the player and still in the air, in sight: the nearest one.
    platform::Object* BottleInSight(platform::World& world) const;
    // The aiming rig's turn per pixel of drag.
    float DegreesPerPixel(platform::World& world) const;
    // The aimed point's velocity since the last frame (zero for a new target).
    glm::vec3 TrackVelocity(platform::Object* target, const glm::vec3& point);
    void Press(glm::vec2 p);
    void MoveTo(glm::vec2 p);
    void Release();

    int levelsToFinish_;
    int finished_ = 0;
    bool levelEnded_ = false;
    bool claimTried_ = false;  // the panel's claim was pressed once: a player does not insist
    bool sceneAfterEnd_ = false;
    int level_ = -1;
    std::vector<std::string> results_;
    std::string pendingResult_;
    bool shopDone_ = false;
    bool shopOpened_ = false;
    int shopSteps_ = 0;

    Hand hand_ = Hand::Free;
    glm::vec2 pointer_{0};
    platform::Ref<EnemyController> target_;
    platform::Ref<platform::Object> bottle_;   // the bottle being shot down
    double nextActionAt_ = 0;                  // real time of the next tap or press
    double heldSince_ = 0;                     // real time the finger went down
    double aimedSince_ = -1;                   // real time the view came on target (-1: off)
    float frameSeconds_ = 1.f / 60.f;          // the coming frame's time
    platform::Ref<platform::Object> tracked_;  // the target whose motion is followed
    glm::vec3 trackedPoint_{0};
    double trackedAt_ = 0;
    bool throwing_ = false;   // dynamite in hand, steering its arc
    double coverUntil_ = 0;   // real time to leave cover
    double nextCoverAt_ = 0;  // real time it may hide again
    glm::vec3 throwAt_{0};
    double throwStartedAt_ = 0;
    bool watchingAd_ = false;
    int adsWatched_ = 0;
    double nextAdOfferAt_ = 0;  // real time it may tap an ad offer again
};

}  // namespace app

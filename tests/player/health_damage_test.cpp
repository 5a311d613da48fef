// The health pool as enemies, bosses and fire hit it: the heart icons, the muffled sound, the
// once-a-level low-health offer and the death.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/GoldManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/storage/Prefs.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

// A level with a GameManager and the character's controller and health, full heart shown.
struct Level {
    Level() {
        wallet = tw.Make<GoldManager>("Gold");
        AudioMixer::Main()->SetFloat(AudioMixer::kCutoff, 300.f);  // left over from elsewhere
        gm = tw.Make<GameManager>("GameManager");
        Object* player = tw.Create("Player");
        controller = player->AddComponent<PlayerController>();
        health = player->AddComponent<PlayerHealth>();
        health->lowHealth = Icon("LowHealth", false);
        health->heartFull = Icon("HeartFull", true);
        health->heartHalf = Icon("HeartHalf", false);
        health->heartLow = Icon("HeartLow", false);
        health->heartWarningUI = Icon("HeartWarningUI", false);
        health->healVFX = Icon("HealVFX", false);
        tw.Step();
    }
    ~Level() {
        Time::SetTimeScale(1.f);
        AudioMixer::Main()->ResetAll();
    }
    Object* Icon(const char* name, bool shown) {
        Object* o = tw.Create(name);
        o->SetActive(shown);
        return o;
    }
    // Which icons show: "full", "half", "low", with "+overlay" when the overlay shows.
    std::string Icons() const {
        std::string s;
        if (health->heartFull->ActiveSelf()) s += "full";
        if (health->heartHalf->ActiveSelf()) s += "half";
        if (health->heartLow->ActiveSelf()) s += "low";
        if (health->lowHealth->ActiveSelf()) s += "+overlay";
        return s;
    }
    float Cutoff() const { return AudioMixer::Main()->CutoffHz(); }
    bool OfferShown() const { return health->heartWarningUI->ActiveSelf(); }
    // What HeartWarningUI's close button does.
    void CloseOffer() {
        health->heartWarningUI->SetActive(false);
        Time::SetTimeScale(1.f);
    }

    test::TestWorld tw;
    test::BusRecorder bus;
    GameManager* gm = nullptr;
    PlayerController* controller = nullptr;
    PlayerHealth* health = nullptr;
    GoldManager* wallet = nullptr;

    // The stored gold; without a wallet in the scene the offer is never made.
    void Gold(int gold, bool hasWallet = true) {
        PrefsStore::SetInt(GoldManager::kBalanceKey, gold);
        if (!hasWallet) {
            tw.world.DestroyObject(wallet->GetObject());
            tw.Step();
        }
    }
};

TEST(Health, StartOpensTheSound) {
    Level l;
    EXPECT_EQ(l.Cutoff(), 22000.f);
    EXPECT_EQ(l.health->playerHealth, 100);  // the default outfit's health
}

TEST(Health, HeartsFollowTheHealthAsHitsComeIn) {
    Level l;
    struct Step {
        int damage;
        int health;
        const char* icons;
        float cutoff;
    } steps[] = {
        {30, 70, "full", 22000},          // 51 to 99 changes no icon
        {25, 45, "half+overlay", 22000},  // 50 or less: half heart and overlay
        {10, 35, "low+overlay", 600},     // below 36: low heart, muffled
        {5, 30, "low+overlay", 600},
    };
    int raised = 0;
    for (const Step& s : steps) {
        l.health->GetDamage(s.damage);
        EXPECT_EQ(l.health->playerHealth, s.health);
        EXPECT_EQ(l.Icons(), s.icons) << "at " << s.health;
        EXPECT_EQ(l.Cutoff(), s.cutoff) << "at " << s.health;
        EXPECT_EQ(l.bus.Count("OnPlayerGetDamage"), ++raised);
    }
}

TEST(Health, MufflingStartsJustBelowThirtySix) {
    Level l;
    struct Case {
        int damage;
        const char* icons;
        float cutoff;
    } cases[] = {{50, "half+overlay", 22000},
                 {64, "half+overlay", 22000},
                 {65, "low+overlay", 600},
                 {80, "low+overlay", 600}};
    for (const Case& c : cases) {
        l.health->playerHealth = 100;
        AudioMixer::Main()->SetFloat(AudioMixer::kCutoff, 22000.f);
        l.health->GetDamage(c.damage);
        EXPECT_EQ(l.Icons(), c.icons) << "at " << l.health->playerHealth;
        EXPECT_EQ(l.Cutoff(), c.cutoff) << "at " << l.health->playerHealth;
    }
}

// One big hit from full l.health lands straight on the low heart: the overlay comes up with it.
TEST(Health, ABigHitShowsTheOverlayWithTheLowHeart) {
    Level l;
    l.health->GetDamage(70);
    EXPECT_EQ(l.Icons(), "low+overlay");
}

TEST(Health, RegenerateRestoresTheFullHeartAndTheSoundButNotTheHealth) {
    Level l;
    l.health->GetDamage(70);
    ASSERT_EQ(l.Cutoff(), 600.f);
    l.health->Regenerate();
    EXPECT_EQ(l.health->playerHealth, 30);  // the caller adds the l.health
    EXPECT_EQ(l.Icons(), "full");
    EXPECT_TRUE(l.health->healVFX->ActiveSelf());
    EXPECT_EQ(l.Cutoff(), 22000.f);
    EXPECT_EQ(l.bus.Count("HealthRegenerate"), 1);
    EXPECT_EQ(l.bus.Count("OnPlayerGetDamage"), 1);
}

TEST(Health, HealthAtOrAboveAHundredShowsTheFullHeartAgain) {
    Level l;
    l.health->GetDamage(60);
    l.health->playerHealth += 100;  // the bought refill
    l.health->GetDamage(0);
    EXPECT_EQ(l.health->playerHealth, 140);
    EXPECT_EQ(l.Icons(), "full");
}

TEST(Health, TheOfferNeedsTwoThousandGoldAndComesOncePerLevel) {
    struct Case {
        int gold;
        bool hasWallet;
        bool offered;
    } cases[] = {{1999, true, false}, {2000, true, true}, {50000, false, false}};
    for (const Case& c : cases) {
        Level l;
        l.Gold(c.gold, c.hasWallet);
        l.health->GetDamage(60);  // 40: not low enough
        EXPECT_FALSE(l.OfferShown());
        l.health->GetDamage(20);  // 20: the first hit that leaves 20 or less
        EXPECT_EQ(l.OfferShown(), c.offered) << c.gold;
        EXPECT_EQ(l.health->warning, c.offered);
        EXPECT_EQ(Time::TimeScale(), c.offered ? 0.f : 1.f);
        l.CloseOffer();
        l.health->GetDamage(5);
        EXPECT_FALSE(l.OfferShown()) << "a second offer with " << c.gold;
        EXPECT_EQ(Time::TimeScale(), 1.f);
    }
}

TEST(Health, DyingClampsAtZeroAndFailsTheLevelOnce) {
    Level l;
    l.health->GetDamage(60);
    l.health->GetDamage(70);
    EXPECT_EQ(l.health->playerHealth, 0);
    EXPECT_TRUE(l.controller->isDeath);
    EXPECT_EQ(l.Icons(), "low+overlay");
    // The death is under way before the damage event goes out.
    EXPECT_EQ(l.bus.Names(), (std::vector<std::string>{"OnPlayerGetDamage", "OnPlayerDeath",
                                                       "OnFail", "OnPlayerGetDamage"}));

    l.health->GetDamage(10);  // a dead player takes no more hits
    EXPECT_EQ(l.health->playerHealth, 0);
    EXPECT_EQ(l.bus.Count("OnFail"), 1);
    EXPECT_EQ(l.bus.Count("OnPlayerGetDamage"), 2);
}

// The killing blow brings no offer: the death is under way and the level fails, so the 2000
// gold would buy nothing.
TEST(Health, TheKillingBlowMakesNoOffer) {
    Level l;
    l.Gold(2000);
    l.health->GetDamage(150);
    EXPECT_EQ(l.health->playerHealth, 0);
    EXPECT_FALSE(l.OfferShown());
    EXPECT_FALSE(l.health->warning);
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_EQ(l.bus.Count("OnFail"), 1);
}

// Death with the offer still up (a second hit in its frame, or an enemy's first attack, which
// waits on real time, while the offer stands the game still): the offer goes and time runs
// again, so the fail panel comes.
TEST(Health, DyingUnderTheOfferClosesItAndLetsTimeRun) {
    Level l;
    l.Gold(2000);
    l.health->GetDamage(85);
    ASSERT_TRUE(l.OfferShown());
    ASSERT_EQ(Time::TimeScale(), 0.f);
    l.health->GetDamage(20);
    EXPECT_EQ(l.health->playerHealth, 0);
    EXPECT_FALSE(l.OfferShown());
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_EQ(l.bus.Count("OnFail"), 1);
}

TEST(Health, HitsAreDroppedEntirelyInCoverAndAfterTheLevelsEnd) {
    struct Case {
        const char* when;
        bool inCover, finished;
    } cases[] = {{"in cover", true, false}, {"after the end", false, true}};
    for (const Case& c : cases) {
        Level l;
        l.Gold(5000);
        l.health->GetDamage(30);
        l.controller->inCover = c.inCover;
        l.gm->isGameFinish = c.finished;
        l.bus.Clear();
        l.health->GetDamage(25);   // would show the half heart
        l.health->GetDamage(500);  // would kill
        EXPECT_EQ(l.health->playerHealth, 70) << c.when;
        EXPECT_EQ(l.Icons(), "full") << c.when;
        EXPECT_FALSE(l.OfferShown()) << c.when;
        EXPECT_FALSE(l.controller->isDeath) << c.when;
        EXPECT_TRUE(l.bus.Names().empty()) << c.when;
    }
}

TEST(Health, NegativeDamageIsRefusedWithAWarning) {
    Level l;
    l.health->GetDamage(-50);
    EXPECT_EQ(l.health->playerHealth, 100);
    EXPECT_EQ(l.bus.Count("OnPlayerGetDamage"), 0);
    EXPECT_TRUE(l.tw.Logged("ignored"));
}

TEST(Health, SceneOperationsReachTheHealth) {
    Level l;
    Registry::Call(l.health->GetObject(), "GetDamage", Value(55));
    EXPECT_EQ(l.health->playerHealth, 45);
    Registry::Call(l.health->GetObject(), "Regenerate", Value());
    EXPECT_EQ(l.Icons(), "full");
}

}  // namespace

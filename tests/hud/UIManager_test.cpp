// The level's screens and context buttons as the bus and the game flow drive them.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "core/EventManager.h"

TEST(UIManager, TheFirstTapSwapsTheStartMenuForTheHud) {
    HudFixture f;
    EXPECT_TRUE(HudFixture::Shown(f.ui->mainMenu));
    EXPECT_TRUE(HudFixture::Shown(f.ui->moneyMenu));
    f.ui->dynamiteButton->SetActive(true);
    f.ui->coverButton->SetActive(true);
    f.StartPlay();
    EXPECT_FALSE(HudFixture::Shown(f.ui->mainMenu));
    EXPECT_FALSE(HudFixture::Shown(f.ui->moneyMenu));
    EXPECT_FALSE(HudFixture::Shown(f.ui->dynamiteButton));
    EXPECT_FALSE(HudFixture::Shown(f.ui->coverButton));
    EXPECT_TRUE(HudFixture::Shown(f.ui->inGameUI));
}

TEST(UIManager, TheDynamiteCounterShowsOnlyOnceDynamiteIsUnlocked) {
    for (int progress : {0, 80, 99, 100, 120}) {
        HudFixture f(progress);
        EXPECT_EQ(HudFixture::Shown(f.ui->dynamiteCount), progress >= 100) << progress;
    }
}

// Entering a stop area: the dynamite button shows only once dynamite is unlocked, with the
// sniper closed and sticks left; with a stick in hand it shows to put it away.
struct DynamiteCase {
    const char* what;
    int progress;
    int sticks;
    bool sniper;
    bool inHand;
    bool shown;
};

class DynamiteButtonRule : public ::testing::TestWithParam<DynamiteCase> {};

TEST_P(DynamiteButtonRule, AtAStopArea) {
    const DynamiteCase& c = GetParam();
    HudFixture f(c.progress);
    f.StartPlay();
    f.gun->DynamiteCount = c.sticks;
    f.weapons->sniperOpen = c.sniper;
    f.gun->isDynamiteUsing = c.inHand;
    f.ui->dynamiteButton->SetActive(true);  // a guarded show also hides
    f.Raise(EventManager::OnPlayerInStopArea);
    EXPECT_EQ(HudFixture::Shown(f.ui->dynamiteButton), c.shown);
    // Walking on hides it in every case.
    f.Raise(EventManager::OnPlayerExitStopArea);
    EXPECT_FALSE(HudFixture::Shown(f.ui->dynamiteButton));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DynamiteButtonRule,
    ::testing::Values(DynamiteCase{"Allowed", 100, 1, false, false, true},
                      DynamiteCase{"NoSticks", 100, 0, false, false, false},
                      DynamiteCase{"BeforeTheUnlock", 80, 3, false, false, false},
                      DynamiteCase{"FreshInstall", 0, 1, false, false, false},
                      DynamiteCase{"SniperOpen", 100, 2, true, false, false},
                      DynamiteCase{"InHandToPutAway", 100, 2, false, true, true},
                      DynamiteCase{"LastStickInHand", 100, 0, false, true, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(UIManager, EndingADragShowsReloadAndDynamiteButCoverOnlyWhereTheAreaOffersIt) {
    struct Case {
        bool canCover, lockCover;
        bool coverShown;
    };
    for (const Case& c :
         {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        HudFixture f;
        f.StartPlay();
        f.Raise(EventManager::OnPlayerInStopArea);
        f.player->canCover = c.canCover;
        f.player->lockCover = c.lockCover;
        f.Raise(EventManager::OnAimingStart);
        EXPECT_FALSE(HudFixture::Shown(f.ui->reloadButton));
        EXPECT_FALSE(HudFixture::Shown(f.ui->dynamiteButton));
        EXPECT_FALSE(HudFixture::Shown(f.ui->coverButton));
        f.Raise(EventManager::OnAimingStop);
        EXPECT_TRUE(HudFixture::Shown(f.ui->reloadButton));
        EXPECT_TRUE(HudFixture::Shown(f.ui->dynamiteButton));
        EXPECT_EQ(HudFixture::Shown(f.ui->coverButton), c.coverShown) << c.canCover << c.lockCover;
    }
}

TEST(UIManager, DynamiteInHandHidesReloadAndCoverUntilTheThrowIsOver) {
    HudFixture f;
    f.StartPlay();
    f.player->canCover = true;
    f.ui->OpenCoverButtons();
    f.Raise(EventManager::OnPlayerInStopArea);
    f.gun->UsingDynamiteSkill();  // raises OnUsingDynamite
    f.w.Step();
    EXPECT_FALSE(HudFixture::Shown(f.ui->reloadButton));
    EXPECT_FALSE(HudFixture::Shown(f.ui->coverButton));
    // A drag while the stick is in hand brings none of them back but the dynamite button,
    // the way to put the stick away.
    f.Raise(EventManager::OnAimingStart);
    EXPECT_FALSE(HudFixture::Shown(f.ui->dynamiteButton));
    f.Raise(EventManager::OnAimingStop);
    EXPECT_FALSE(HudFixture::Shown(f.ui->reloadButton));
    EXPECT_FALSE(HudFixture::Shown(f.ui->coverButton));
    EXPECT_TRUE(HudFixture::Shown(f.ui->dynamiteButton));
    f.gun->DynamiteClose();  // raises OnDynamiteThrowed
    f.w.Step();
    EXPECT_TRUE(HudFixture::Shown(f.ui->reloadButton));
    EXPECT_TRUE(HudFixture::Shown(f.ui->coverButton));
}

TEST(UIManager, TheGuardedReloadShowNeverHidesTheButton) {
    HudFixture f;
    f.StartPlay();
    f.player->lockReload = true;
    f.ui->OpenReloadButton();
    EXPECT_TRUE(HudFixture::Shown(f.ui->reloadButton));  // left as it was
    f.ui->CloseReloadButton();
    f.Raise(EventManager::OnPlayerExitStopArea);
    EXPECT_FALSE(HudFixture::Shown(f.ui->reloadButton));  // locked: stays hidden
    f.player->lockReload = false;
    f.Raise(EventManager::OnPlayerExitStopArea);
    EXPECT_TRUE(HudFixture::Shown(f.ui->reloadButton));
}

TEST(UIManager, TheWinSequenceHidesTheHudThenShowsTheMoneyThenThePanel) {
    HudFixture f;
    f.StartPlay();
    f.Raise(EventManager::OnWin);
    EXPECT_FALSE(HudFixture::Shown(f.ui->inGameUI));
    EXPECT_FALSE(f.music->ActiveSelf());
    f.w.Advance(1.9f);
    EXPECT_FALSE(HudFixture::Shown(f.ui->moneyMenu));
    f.w.Advance(0.2f);
    EXPECT_TRUE(HudFixture::Shown(f.ui->moneyMenu));
    f.w.Advance(0.3f);
    EXPECT_FALSE(HudFixture::Shown(f.ui->winPanel));
    EXPECT_FALSE(f.gm->isGameFinish);
    f.w.Advance(0.2f);
    EXPECT_TRUE(HudFixture::Shown(f.ui->winPanel));
    EXPECT_TRUE(f.gm->isGameFinish);
    // A later end of either kind opens nothing more.
    f.Raise(EventManager::OnFail);
    f.w.Advance(2.f);
    EXPECT_FALSE(HudFixture::Shown(f.ui->failPanel));
}

TEST(UIManager, ADeathWithinASecondOfTheWinOpensTheFailPanelInstead) {
    for (float deathAfter : {0.f, 0.5f, 0.9f}) {
        HudFixture f;
        f.StartPlay();
        f.Raise(EventManager::OnWin);
        f.w.Advance(deathAfter);
        f.Raise(EventManager::OnFail);  // the fail sequence's 1.5 s end before the win's 2.5 s
        f.w.Advance(1.55f);
        EXPECT_TRUE(HudFixture::Shown(f.ui->failPanel)) << deathAfter;
        EXPECT_TRUE(f.gm->isGameFinish);
        f.w.Advance(1.5f);
        EXPECT_FALSE(HudFixture::Shown(f.ui->winPanel)) << deathAfter;
    }
}

TEST(UIManager, ADeathLongAfterTheWinFindsTheLevelFinished) {
    HudFixture f;
    f.StartPlay();
    f.Raise(EventManager::OnWin);
    f.w.Advance(1.2f);
    f.Raise(EventManager::OnFail);  // 1.2 + 1.5 s: after the win panel at 2.5 s
    f.w.Advance(2.f);
    EXPECT_TRUE(HudFixture::Shown(f.ui->winPanel));
    EXPECT_FALSE(HudFixture::Shown(f.ui->failPanel));
}

TEST(UIManager, TheFailPanelOpensOneAndAHalfSecondsAfterTheDeath) {
    HudFixture f;
    f.StartPlay();
    f.Raise(EventManager::OnFail);
    EXPECT_FALSE(HudFixture::Shown(f.ui->inGameUI));
    EXPECT_FALSE(f.music->ActiveSelf());
    f.w.Advance(1.4f);
    EXPECT_FALSE(HudFixture::Shown(f.ui->failPanel));
    f.w.Advance(0.15f);
    EXPECT_TRUE(HudFixture::Shown(f.ui->failPanel));
    EXPECT_FALSE(HudFixture::Shown(f.ui->moneyMenu));
}

// The level's music goes at the end, but the end is never silent: a jingle from the first
// moment, then the end panel's music from the panel's opening on.
struct EndSounds {
    platform::AudioSource* win;
    platform::AudioSource* fail;
    platform::AudioSource* panel;
    explicit EndSounds(HudFixture& f)
        : win(Speaker(f, "WinJingle", 3.f)),
          fail(Speaker(f, "FailJingle", 3.f)),
          panel(Speaker(f, "EndMusic", 60.f)) {
        f.ui->winSound = win;
        f.ui->failSound = fail;
        f.ui->endMusic = panel;
    }
    static platform::AudioSource* Speaker(HudFixture& f, const char* name, float seconds) {
        auto* s = f.w.Make<platform::AudioSource>(name);
        s->playOnAwake = false;
        s->output = platform::AudioGroup::Music;
        s->clip = platform::AudioClip::Create(
            name, 1, 44100, std::vector<float>(static_cast<size_t>(seconds * 44100.f), 0.1f));
        return s;
    }
    std::vector<bool> Playing() const {
        return {win->IsPlaying(), fail->IsPlaying(), panel->IsPlaying()};
    }
};

TEST(UIManager, TheEndPlaysItsJingleThenThePanelsMusic) {
    using Heard = std::vector<bool>;  // win jingle, fail jingle, panel music
    {
        HudFixture f;
        EndSounds sounds(f);
        f.gm->audioMixer = platform::AudioMixer::Main();
        f.StartPlay();
        f.gm->audioMixer->SetFloat(platform::AudioMixer::kCutoff, 600.f);  // badly hurt
        f.Raise(EventManager::OnWin);
        EXPECT_EQ(sounds.Playing(), (Heard{true, false, false}));
        float cutoff = 0.f;
        f.gm->audioMixer->GetFloat(platform::AudioMixer::kCutoff, &cutoff);
        EXPECT_EQ(cutoff, platform::AudioMixer::kOpenCutoff);  // the jingle is heard clearly
        f.w.Advance(2.55f);
        ASSERT_TRUE(HudFixture::Shown(f.ui->winPanel));
        EXPECT_EQ(sounds.Playing(), (Heard{true, false, true}));
        f.w.Advance(1.f);
        EXPECT_EQ(sounds.Playing(), (Heard{false, false, true}));
    }
    {
        HudFixture f;
        EndSounds sounds(f);
        f.StartPlay();
        f.Raise(EventManager::OnFail);
        EXPECT_EQ(sounds.Playing(), (Heard{false, true, false}));
        f.w.Advance(1.55f);
        EXPECT_EQ(sounds.Playing(), (Heard{false, true, true}));
    }
    {
        // A death just after the win: the fail jingle takes over.
        HudFixture f;
        EndSounds sounds(f);
        f.StartPlay();
        f.Raise(EventManager::OnWin);
        f.w.Advance(0.5f);
        f.Raise(EventManager::OnFail);
        EXPECT_EQ(sounds.Playing(), (Heard{false, true, false}));
        f.w.Advance(1.55f);
        EXPECT_EQ(sounds.Playing(), (Heard{false, true, true}));
    }
}

TEST(UIManager, TheSettingsPauseOpensAndClosesThePanel) {
    HudFixture f;
    f.gm->OpenSettings();
    EXPECT_TRUE(HudFixture::Shown(f.ui->settingsPanel));
    EXPECT_EQ(platform::Time::TimeScale(), 0.f);
    f.gm->CloseSettings();
    EXPECT_FALSE(HudFixture::Shown(f.ui->settingsPanel));
    EXPECT_EQ(platform::Time::TimeScale(), 1.f);
}

TEST(UIManager, ADisabledManagerHearsNothing) {
    HudFixture f;
    f.ui->SetEnabled(false);
    f.Raise(EventManager::OnGameStart);
    EXPECT_TRUE(HudFixture::Shown(f.ui->mainMenu));
    f.ui->SetEnabled(true);
    f.Raise(EventManager::OnGameStart);
    EXPECT_FALSE(HudFixture::Shown(f.ui->mainMenu));
}

// What the player's code asks of the HUD: the cover buttons at a stop area with cover, the
// dynamite button away once the area is clear, the start menu hidden through an intro timeline.
TEST(UIManager, ThePlayersRequestsReachIt) {
    HudFixture f;
    f.StartPlay();
    f.player->canCover = true;
    f.ui->OpenCoverButtons();
    EXPECT_TRUE(HudFixture::Shown(f.ui->coverButton));
    f.ui->dynamiteButton->SetActive(true);
    f.ui->CloseDynamiteButton();
    EXPECT_FALSE(HudFixture::Shown(f.ui->dynamiteButton));
    f.ui->CloseMainMenu();
    EXPECT_FALSE(HudFixture::Shown(f.ui->mainMenu));
    f.ui->OpenMainMenu();
    EXPECT_TRUE(HudFixture::Shown(f.ui->mainMenu));
}

// The lessons in the real level scenes, and the boss lesson's timing.
#include <map>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "economy/GunShopData.h"
#include "enemies/EnemyStats.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/EventSystem.h"
#include "player/PlayerController.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"
#include "tutorial/DynamiteTutorial.h"
#include "tutorial/GunTutorial.h"
#include "tutorial/MainMenuTutorial.h"
#include "tutorial/SpawnObjectHitTutorial.h"
#include "tutorial/ThrowObjTutorial.h"
#include "tutorial/Tutorial.h"
#include "weapons/WeaponController.h"

using namespace platform;

// Loads the real scenes by their index in the build list and finds objects by path, so reordering
// the scenes or renaming an object breaks these tests.
class LessonTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelData::ClearCache();
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the build list.
        ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
        // The world member has already emptied the preferences, and no scene is loaded yet. Tests
        // set their own keys in this same window, before Load.
        PrefsStore::SetInt("PlayedCinematicLevel", 1);
    }
    // The time scale belongs to the process, so a lesson that changed it would otherwise affect
    // the next test.
    void TearDown() override { Time::SetTimeScale(1.f); }
    // The assertion returns from this helper alone; after a failed load the calling test still
    // goes on.
    void Load(int index) {
        std::string error;
        ASSERT_TRUE(tw.world.LoadScene(index, &error)) << error;
    }
    // True only when the parents are active too. A missing object counts as not shown, so a
    // negative check means something only for a path that is known to exist.
    bool Shown(const char* path) {
        Object* o = tw.world.Find(path);
        return o && o->ActiveInHierarchy();
    }
    // Goes through real pointer input at the element's centre, so an element lying on top can
    // catch the tap. It also runs two frames.
    void Click(Object* o) {
        vec2 at;
        ASSERT_TRUE(UiScreenCenter(o, &at)) << (o ? o->Name() : "none");
        tw.Tap(at.x, at.y);
    }
    void Click(const char* path) { Click(tw.world.Find(path)); }
    test::TestWorld tw;
};

// The opening runs by itself. The tap at 1 s is ignored, by about 4.5 s the welcome has given way
// to the mission, and by about 7.5 s the level has started exactly once. From then on the hints
// follow the pointer.
TEST_F(LessonTest, TheFirstLevelIsHeldThroughTheWelcomeAndThenStartsItself) {
    test::BusRecorder bus;
    Load(2);
    tw.Advance(1.f);
    EXPECT_TRUE(Shown("UI/Lessons/Welcome"));
    tw.Tap(540, 1000);  // a tap during the welcome does not start the level
    EXPECT_EQ(bus.Count("OnGameStart"), 0);
    tw.Advance(3.5f);  // the menu opened at 0.6 s, the welcome takes 3.5 s
    EXPECT_FALSE(Shown("UI/Lessons/Welcome"));
    EXPECT_TRUE(Shown("UI/Lessons/Mission"));
    EXPECT_EQ(bus.Count("OnGameStart"), 0);
    tw.Advance(3.f);
    EXPECT_EQ(bus.Count("OnGameStart"), 1);
    EXPECT_TRUE(Shown("UI/Lessons/Aim"));
    // A press and a release in quick succession pass both hints.
    tw.Down(540, 1000);
    tw.Step();
    EXPECT_FALSE(Shown("UI/Lessons/Aim"));
    EXPECT_TRUE(Shown("UI/Lessons/Shoot"));
    tw.Up();
    tw.Step();
    EXPECT_FALSE(Shown("UI/Lessons/Shoot"));
}

TEST_F(LessonTest, TheCoverLessonReloadsOneRoundInCoverAndIsNotRepeated) {
    Load(2);
    // About the time the test above needs to get through the welcome and the mission.
    tw.Advance(7.5f);
    auto* lesson = tw.world.Find("Lesson")->GetComponent<Tutorial>();
    lesson->Tutorial3();
    GameManager* gm = GameManager::instance.Get();
    EXPECT_TRUE(Shown("UI/Lessons/Cover"));
    EXPECT_FALSE(gm->isGamePlayable);
    EXPECT_TRUE(PlayerController::instance->lockReload);
    // Raising the event directly stands in for the player taking cover. Going in swaps the cover
    // hint for the reload hint and frees reloading; coming out ends the lesson, gives play back
    // and stores it as done.
    EventManager::OnCoverIn.Raise();
    EXPECT_FALSE(Shown("UI/Lessons/Cover"));
    EXPECT_TRUE(Shown("UI/Lessons/Reload"));
    EXPECT_EQ(WeaponController::instance->GetCurrentBullet(), 1);
    EXPECT_FALSE(PlayerController::instance->lockReload);
    EventManager::OnCoverExit.Raise();
    EXPECT_FALSE(Shown("UI/Lessons/Reload"));
    EXPECT_TRUE(gm->isGamePlayable);
    EXPECT_EQ(PrefsStore::GetInt("TutorialDoneLesson", 0), 1);
    EventManager::OnCoverIn.Raise();  // a second time in cover: no reload hint
    EXPECT_FALSE(Shown("UI/Lessons/Reload"));
}

TEST_F(LessonTest, ATaughtPlayerStartsTheFirstLevelWithTheFirstTap) {
    // Set before loading, so the lesson already finds itself done when the scene starts.
    PrefsStore::SetInt("TutorialDoneLesson", 1);
    test::BusRecorder bus;
    Load(2);
    tw.Advance(1.f);
    EXPECT_FALSE(Shown("UI/Lessons/Welcome"));
    tw.Tap(540, 1000);
    EXPECT_EQ(bus.Count("OnGameStart"), 1);
    // The later part is called directly as well: a finished lesson must not show its cover hint
    // even when something asks for it.
    tw.world.Find("Lesson")->GetComponent<Tutorial>()->Tutorial3();
    EXPECT_FALSE(Shown("UI/Lessons/Cover"));
}

TEST_F(LessonTest, TheDynamiteLessonKeepsItsEnemiesHarmlessUntilTheThrow) {
    PrefsStore::SetInt("TutorialDoneLesson", 1);  // taught the first level's lesson, not this one
    Load(5);
    tw.Advance(1.f);
    Object* holder = tw.world.Find("DynamiteLesson");
    auto* lesson = holder ? holder->GetComponent<DynamiteTutorial>() : nullptr;
    ASSERT_NE(lesson, nullptr);
    EnemyStats* e1 = lesson->enemy1.Get();
    ASSERT_TRUE(e1 && lesson->enemy2);
    // Read from the scene rather than written here, to show that a refused start leaves the
    // enemy's own value alone.
    const float authoredCoolDown = e1->fireCoolDown;
    // Dynamite still locked: no lesson (its button would never come).
    PrefsStore::SetInt("CompletedDynamiteCanvas", 80);
    lesson->StartTutorial();
    EXPECT_FALSE(Shown("UI/Lessons/Dynamite"));
    EXPECT_EQ(e1->fireCoolDown, authoredCoolDown);

    PrefsStore::SetInt("CompletedDynamiteCanvas", 100);
    // The same call is refused at 80 and accepted at 100, so a refused start does not use the
    // lesson up.
    lesson->StartTutorial();
    EXPECT_TRUE(Shown("UI/Lessons/Dynamite"));
    // Long waits and a damage of 1 keep the enemies harmless while the player reads the hints. The
    // checks are spread over both enemies.
    EXPECT_EQ(e1->fireCoolDown, 100.f);
    EXPECT_EQ(lesson->enemy2->delayForFirstShoot, 100.f);
    EXPECT_EQ(e1->damage, 1);
    EXPECT_FALSE(GameManager::instance->isGamePlayable);
    // Play resumes here, but the lesson is not over: a press moves from the drag hint to the throw
    // hint, and the release ends it.
    EventManager::OnUsingDynamite.Raise();
    EXPECT_TRUE(GameManager::instance->isGamePlayable);
    EXPECT_FALSE(Shown("UI/Lessons/Dynamite"));
    EXPECT_TRUE(Shown("UI/Lessons/Drag"));
    tw.Down(540, 900);
    tw.Step();
    EXPECT_TRUE(Shown("UI/Lessons/Throw"));
    EXPECT_EQ(e1->fireCoolDown, 100.f);  // not armed before the throw
    tw.Up();
    tw.Step();
    EXPECT_FALSE(Shown("UI/Lessons/Throw"));
    // The release gives the enemies their fighting values, a cooldown of 3, a first-shot delay of
    // 2 and a damage of 5, which are not the ones read from the scene at the start.
    EXPECT_EQ(e1->fireCoolDown, 3.f);
    EXPECT_EQ(e1->delayForFirstShoot, 2.f);
    EXPECT_EQ(lesson->enemy2->damage, 5);
    EXPECT_EQ(PrefsStore::GetInt("TutorialDoneDynamiteLesson", 0), 1);
}

class GunLessonTest : public LessonTest {
protected:
    // Writes the preferences before loading the menu scene, then gives it 1.5 s to open and decide
    // about the lesson. The gold decides whether a gun can be bought; `dailyPopUpSeen` false
    // leaves a second button's pop-up waiting on the same visit.
    void Open(int gold, bool dailyPopUpSeen = true) {
        PrefsStore::SetInt("PlayedLevel", 2);  // the shop is open
        PrefsStore::SetInt("IsShowPopUpShopButton", 1);
        PrefsStore::SetInt("IsShowPopUpDailyButton", dailyPopUpSeen ? 1 : 0);
        PrefsStore::SetInt("TutorialDoneLesson", 1);
        PrefsStore::SetInt("Gold", gold);
        Load(3);
        tw.Advance(1.5f);
        lesson = tw.world.Find("UI/MainMenu/ShopButton")->GetComponent<GunTutorial>();
        ASSERT_NE(lesson, nullptr);
    }
    Button* SettingsButton() {
        return tw.world.Find("UI/MainMenu/SettingsButton")->GetComponent<Button>();
    }
    GunTutorial* lesson = nullptr;
};

// Follows the hand from the shop button to the swipe, the buy button and the close button. Play
// and the other buttons stay locked until the shop is closed, and 600 gold covers the 500 of the
// gun.
TEST_F(GunLessonTest, WalksThroughBuyingTheFirstGunWithGoldOnce) {
    Open(600);
    ASSERT_TRUE(lesson->Running());
    EXPECT_FALSE(GameManager::instance->isGamePlayable);
    EXPECT_FALSE(SettingsButton()->interactable);  // only the shop path stays open
    MainMenuTutorial* hands = MainMenuTutorial::Instance();
    EXPECT_EQ(hands->ClickTarget(), tw.world.Find("UI/MainMenu/ShopButton"));
    Click("UI/MainMenu/ShopButton");
    tw.Advance(0.5f);
    EXPECT_TRUE(hands->SwipeHandShown());
    EXPECT_FALSE(tw.world.Find("UI/GunShop/CloseButton")->GetComponent<Button>()->IsInteractable());
    // The player swipes to the Hand Gun (500 gold): the hand goes to the buy button.
    auto* carousel = tw.world.Find("UI/GunShop/Carousel")->GetComponent<Carousel>();
    // Jumps instead of swiping. The page is looked up by weapon type, so the test does not depend
    // on the order of guns in the shop.
    carousel->JumpTo(GunShopData::Load()->IndexOf(WeaponType::HandGun));
    tw.Advance(0.3f);
    EXPECT_FALSE(hands->SwipeHandShown());
    EXPECT_EQ(hands->ClickTarget(), tw.world.Find("UI/GunShop/Buttons/Gold"));
    Click("UI/GunShop/Buttons/Gold");
    // Stored at the purchase, while the shop is still open, so the lesson counts as done before
    // its last step.
    EXPECT_EQ(PrefsStore::GetInt("ISCompletedTutorialShopButton", 0), 1);
    // The hand points at the label inside the button, while the click below goes to the button
    // itself.
    EXPECT_EQ(hands->ClickTarget(), tw.world.Find("UI/GunShop/CloseButton/Label"));
    tw.Advance(0.5f);
    Click("UI/GunShop/CloseButton");
    EXPECT_FALSE(lesson->Running());
    EXPECT_TRUE(GameManager::instance->isGamePlayable);
    EXPECT_TRUE(SettingsButton()->interactable);
    EXPECT_FALSE(hands->ClickHandShown());
}

// The lesson is already running when the pop-up borrows the hand. Closing the pop-up must hand it
// back, or the player would be left with locked buttons and nothing pointing at the shop.
TEST_F(GunLessonTest, AnotherButtonsPopUpGivesTheHandBackToTheLesson) {
    Open(600, false);  // the daily bonus unlocks on the same visit
    ASSERT_TRUE(lesson->Running());
    MainMenuTutorial* hands = MainMenuTutorial::Instance();
    Object* ok = tw.world.Find("UI/PopUpDailyButton/Card/CloseButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(hands->ClickTarget(), ok);
    Click(ok);
    // The daily button is locked while the lesson runs: the hand shows the shop again.
    EXPECT_EQ(hands->ClickTarget(), tw.world.Find("UI/MainMenu/ShopButton"));
}

// With 100 gold the buying step could not be finished, so the lesson must not start, and neither
// play nor the settings button may be locked.
TEST_F(GunLessonTest, WithoutAGunTheGoldPaysForTheLessonWaitsForALaterVisit) {
    Open(100);
    EXPECT_FALSE(lesson->Running());
    EXPECT_TRUE(GameManager::instance->isGamePlayable);
    EXPECT_TRUE(SettingsButton()->interactable);
    // Done once, the lesson never comes back; the key carries the lesson object's name.
    EXPECT_EQ(lesson->CompletedKey(), "ISCompletedTutorialShopButton");
}

// Plays the lesson on bare objects instead of a level scene, so its timing is checked without
// loading one. The times noted below count from StarTutorial.
TEST(BossLesson, TheFirstThrowHaltsForTheHintAndTheFightStartsAfterIt) {
    test::TestWorld tw;
    Object* scene = tw.Create("Lesson");
    // Kept inactive until the references and end actions are set, so the lesson does not start
    // without them.
    scene->SetActive(false);
    auto* lesson = scene->AddComponent<ThrowObjTutorial>();
    Object* bg = tw.Create("BG");
    Object* cam = tw.Create("Cam");
    Object* hud = tw.Create("Hud");
    Object* fought = tw.Create("Fought");
    Object* resumed = tw.Create("Resumed");
    for (Object* o : {bg, cam, fought, resumed}) o->SetActive(false);
    lesson->tutorialBG = bg;
    lesson->cam = cam;
    lesson->closeUI1 = hud;
    // The two events are made visible by letting each switch on a marker object. That shows their
    // order: the throw has resumed by 5.6 s, the fight starts between then and 6.6 s.
    lesson->onLessonEnd.actions.push_back({fought, "", "SetActive", Value(true)});
    lesson->onThrowResumed.actions.push_back({resumed, "", "SetActive", Value(true)});
    scene->SetActive(true);

    Object* rock = tw.Create("Rock");
    auto* collider = rock->AddComponent<BoxCollider>();
    auto* throwLesson = rock->AddComponent<SpawnObjectHitTutorial>();
    Object* hint = tw.Create("Hint", rock);
    hint->SetActive(false);
    throwLesson->openTutorial = hint;
    // The flight lasts 3 s, so it is still under way when the lesson halts it, within the first
    // 0.6 s. The lesson is given no handle to the tween.
    Tween flight = Tweens::Move(rock->transform(), vec3(0, 0, 30), 3.f);

    throwLesson->StarTutorial();
    EXPECT_TRUE(hint->ActiveSelf());
    // The collider is off at the very start of the throw and back on by the time the flight is
    // halted.
    EXPECT_FALSE(collider->Enabled());
    tw.Advance(0.6f);
    EXPECT_TRUE(collider->Enabled());
    EXPECT_TRUE(flight.IsPaused());
    EXPECT_TRUE(cam->ActiveSelf());
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_FALSE(bg->ActiveSelf());
    tw.Advance(1.f);  // 1.6 s
    EXPECT_TRUE(bg->ActiveSelf());
    tw.Advance(4.f);  // 5.6 s
    EXPECT_FALSE(bg->ActiveSelf());
    EXPECT_FALSE(cam->ActiveSelf());
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_FALSE(flight.IsPaused());
    EXPECT_TRUE(resumed->ActiveSelf());
    EXPECT_FALSE(fought->ActiveSelf());
    tw.Advance(1.f);  // 6.6 s
    EXPECT_TRUE(fought->ActiveSelf());
}

// A lesson is stored as done under "TutorialDone" + its object's name, so two lessons of the
// same name anywhere in the game would share it: teaching one would skip the other for good.
TEST_F(LessonTest, EveryLessonOfTheGameHasAKeyOfItsOwn) {
    // Holds names instead of object pointers, so it stays usable when the next scene is loaded.
    std::map<std::string, std::string> seen;  // lesson object name: the scene it is in
    for (int i = 0; i < tw.world.SceneCountInBuild(); ++i) {
        Load(i);
        std::vector<Object*> lessons;
        // Each lesson type has its own search. A new type that stores its key in this way needs
        // one here too, or its names go unchecked.
        for (auto* l : tw.world.FindObjectsOfType<Tutorial>(true))
            lessons.push_back(l->GetObject());
        for (auto* l : tw.world.FindObjectsOfType<DynamiteTutorial>(true))
            lessons.push_back(l->GetObject());
        for (auto* l : tw.world.FindObjectsOfType<ThrowObjTutorial>(true))
            lessons.push_back(l->GetObject());
        for (Object* o : lessons) {
            const std::string scene = tw.world.ActiveSceneName();
            // emplace keeps the first entry when the name is taken, so `at` gives the scene that
            // had it first. Two lessons of one name within a single scene fail as well.
            const auto [at, fresh] = seen.emplace(o->Name(), scene);
            EXPECT_TRUE(fresh) << "a lesson named " << o->Name() << " in " << scene << " and in "
                               << at->second;
        }
    }
    // Without this, a search that found no lessons would pass the loop with nothing compared.
    EXPECT_GE(seen.size(), 3u) << "the welcome, the dynamite and the thrown-bottle lessons";
}

// The combat widgets: crosshair, damage flash, health number, reload warning, the low-health
// offer, the dynamite button and the dynamite refill.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "core/EventManager.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "hud/AimCanvasController.h"
#include "hud/ButtonClickSound.h"
#include "hud/DamageEffectCanvas.h"
#include "hud/DynamiteIncreaseUI.h"
#include "hud/DynamiteSkillButton.h"
#include "hud/HeartWarningUI.h"
#include "hud/HitMarker.h"
#include "hud/PlayerHealthUI.h"
#include "hud/ReloadButtonWarning.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/FPSCameraController.h"
#include "support/EnemyTest.h"

using platform::Object;

namespace {

// The crosshairs in a level that has begun, at a stop area (the aiming rig on).
struct Crosshairs {
    HudFixture f;
    AimCanvasController* aim = nullptr;
    // The aiming rig sits on the player's object; the "walking on" case below disables it to stand
    // for a player who cannot aim.
    FPSCameraController* rig = nullptr;
    Object *oneShot = nullptr, *shotgun = nullptr, *rifle = nullptr;
    Crosshairs() {
        rig = f.player->GetObject()->AddComponent<FPSCameraController>();
        Object* canvas = f.w.Create("AimCanvas");
        // The canvas stays inactive until all three crosshair objects are assigned, so the
        // controller first becomes active with its fields filled.
        canvas->SetActive(false);
        aim = canvas->AddComponent<AimCanvasController>();
        aim->oneShotAim = oneShot = f.Hidden("OneShotAim", canvas);
        aim->shotgunAim = shotgun = f.Hidden("ShotgunAim", canvas);
        // Made with Create and not Hidden, so the later checks that it is inactive test the
        // controller and not the setup.
        aim->rifleAim = rifle = f.w.Create("RifleAim", canvas);
        canvas->SetActive(true);
        f.gm->isGameStart = true;
        f.StartPlay();
    }
    // Changes the gun the way the game does, through SetWeapon, so the controller learns of the
    // new style from the bus event and the tests never call it directly.
    void SetGun(ShootType style) {
        Weapon g;
        g.weaponShootStyle = style;
        g._weaponInfos.push_back({0, 6, 10});
        f.gun->SetWeapon(&g);  // raises OnWeaponSet
    }
};

}  // namespace

// Only the shotgun style has a crosshair of its own here; the other three styles share the
// one-shot one. The list starts and ends with Shotgun on the same rig, so the switch is tried in
// both directions. No frame is stepped between SetGun and the checks, so the change has to happen
// while the event is raised.
TEST(AimCanvas, TheCrosshairFollowsTheGunsStyle) {
    struct Case {
        ShootType style;
        bool shotgun;
    };
    Crosshairs c;
    for (const Case& k : {Case{ShootType::Shotgun, true}, Case{ShootType::OneShot, false},
                          Case{ShootType::Brust, false}, Case{ShootType::Automatic, false},
                          Case{ShootType::Shotgun, true}}) {
        c.SetGun(k.style);
        EXPECT_EQ(c.shotgun->ActiveSelf(), k.shotgun);
        EXPECT_EQ(c.oneShot->ActiveSelf(), !k.shotgun);
        EXPECT_FALSE(c.rifle->ActiveSelf());
    }
}

// Every case starts from a rig whose crosshair would show and breaks at most one condition. The
// first case breaks none and is the control: without it, a crosshair that never showed would pass
// all the others.
TEST(AimCanvas, TheCrosshairShowsOnlyWhileThePlayerCanAim) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each reaches the
        // level through its argument.
        void (*set)(Crosshairs&);
        bool shown;
    } cases[] = {
        {"fighting at a stop area", [](Crosshairs&) {}, true},
        {"the start menu", [](Crosshairs& c) { c.f.gm->isGameStart = false; }, false},
        {"walking on", [](Crosshairs& c) { c.rig->SetEnabled(false); }, false},
        {"dead", [](Crosshairs& c) { c.f.player->isDeath = true; }, false},
        {"the finish (HUD down)", [](Crosshairs& c) { c.f.ui->CloseInGameMenu(); }, false},
        {"the level over", [](Crosshairs& c) { c.f.gm->isGameFinish = true; }, false},
        {"a cut-in", [](Crosshairs& c) { c.f.gm->isGamePlayable = false; }, false},
        {"a stick in hand", [](Crosshairs& c) { c.f.gun->isDynamiteUsing = true; }, false},
    };
    for (const Case& k : cases) {
        // A new rig for each case, since the changes are not undone and would otherwise add up.
        Crosshairs c;
        c.SetGun(ShootType::OneShot);
        k.set(c);
        // Most cases just write a flag, which raises no event, so the controller needs a frame to
        // notice it.
        c.f.w.Step();
        EXPECT_EQ(c.oneShot->ActiveSelf(), k.shown) << k.what;
        EXPECT_FALSE(c.shotgun->ActiveSelf()) << k.what;
    }
    // Before the first tap the level's gun is set, and the crosshair waits for play.
    Crosshairs c;
    // Cleared before SetGun, so the weapon event arrives while the game has not begun. The event
    // alone must not show the crosshair; the frame after the flag is set again must.
    c.f.gm->isGameStart = false;
    c.SetGun(ShootType::OneShot);
    EXPECT_FALSE(c.oneShot->ActiveSelf());
    c.f.gm->isGameStart = true;
    c.f.w.Step();
    EXPECT_TRUE(c.oneShot->ActiveSelf());
}

TEST(AimCanvas, DynamiteAndCutInsHideTheCrosshairAndItComesBack) {
    Crosshairs c;
    c.SetGun(ShootType::Shotgun);
    // Raised straight on the bus and not through the gun's UsingDynamiteSkill, so this tests the
    // reaction to the event itself; the isDynamiteUsing flag has its own case in the table above.
    // The checks follow with no step between, so the reaction must be immediate.
    EventManager::OnUsingDynamite.Raise();
    EXPECT_FALSE(c.shotgun->ActiveSelf());
    EventManager::OnDynamiteThrowed.Raise();
    EXPECT_TRUE(c.shotgun->ActiveSelf());
    EventManager::AimClose.Raise();
    c.f.w.Step();  // closed until it is opened again
    EXPECT_FALSE(c.shotgun->ActiveSelf());
    EXPECT_FALSE(c.oneShot->ActiveSelf());
    EventManager::AimOpen.Raise();
    EXPECT_TRUE(c.shotgun->ActiveSelf());
}

// The image starts at alpha 0 with a colour of its own, so the test can tell a change of alpha
// from a change of the whole colour.
TEST(DamageFlash, RisesToAlmostHalfAndFadesOut) {
    test::TestWorld w;
    auto* flash = w.Make<platform::Image>("Flash");
    flash->color = {0.8f, 0.1f, 0.1f, 0.f};
    auto* canvas = flash->GetObject()->AddComponent<DamageEffectCanvas>();
    canvas->damageEffect = flash;
    EventManager::OnPlayerGetDamage.Raise();
    // The highest alpha is kept over all nine frames because the flash may already be fading by
    // the last one. The expected peak is 112/255, about 0.44.
    float peak = 0.f;
    for (int i = 0; i < 9; ++i) {  // 0.15 s
        w.Step();
        peak = std::max(peak, flash->color.a);
    }
    EXPECT_NEAR(peak, 112.f / 255.f, 0.01f);
    EXPECT_EQ(flash->color.r, 0.8f);  // only the alpha moves
    w.Advance(0.5f);
    EXPECT_NEAR(flash->color.a, 0.f, 1e-4f);
}

TEST(HealthNumber, ShowsTheCharactersHealthAtStartAndAfterEveryHit) {
    HudFixture f;
    auto* label = f.w.Make<platform::Text>("Health");
    auto* number = label->GetObject()->AddComponent<PlayerHealthUI>();
    number->health = label;
    // Set before the first step, so the label has to read the value at start and cannot pass on
    // the fixture's usual 100.
    f.health->playerHealth = 80;
    f.w.Step();
    EXPECT_EQ(label->text, "80");
    f.health->playerHealth = 55;
    // Writing the health field does not announce anything; the damage event is what makes the
    // label read it again, within the raise and without a step.
    EventManager::OnPlayerGetDamage.Raise();
    EXPECT_EQ(label->text, "55");
}

// Green is the channel to watch: white to red takes it from 1 to 0 while red stays at 1. One leg
// lasts 0.5 s, so green is 0.5 at 0.25 s, 0 at 0.5 s and 0.5 again at 0.75 s on the way back. A
// frame of 1/60 s moves it by about 0.033, which the 0.05 tolerance covers.
TEST(ReloadWarning, FlashesFromTheLowAmmunitionShotUntilTheReloadBegins) {
    test::TestWorld w;
    auto* image = w.Make<platform::Image>("ReloadButton");
    auto* warning = image->GetObject()->AddComponent<ReloadButtonWarning>();
    warning->colorChangeImage = image;
    warning->normalColor = platform::Color::White();
    warning->warningColor = {1.f, 0.f, 0.f, 1.f};
    EventManager::BulletIsLow.Raise();
    w.Advance(0.25f);
    EXPECT_NEAR(image->color.g, 0.5f, 0.05f);  // half way, linearly
    w.Advance(0.25f);
    EXPECT_NEAR(image->color.g, 0.f, 0.05f);
    w.Advance(0.25f);
    EXPECT_NEAR(image->color.g, 0.5f, 0.05f);  // and back
    EventManager::BulletIsLow.Raise();  // a second low shot starts over from the normal colour
    EXPECT_EQ(image->color, platform::Color::White());
    w.Advance(0.1f);
    EventManager::OnReload.Raise();
    EXPECT_EQ(image->color, platform::Color::White());
    w.Advance(1.f);
    EXPECT_EQ(image->color, platform::Color::White());
    // The colour alone would not prove the flashing has ended, because a running loop also passes
    // through white.
    EXPECT_FALSE(warning->colorTween.IsActive());
}

// Gold goes from 2500 to 500 and health from 15 to 115. The purchase adds to the health and does
// not cap it at the usual 100.
TEST(HeartOffer, BuyingPaysTwoThousandGoldForAHundredHealth) {
    HudFixture f;
    // The balance is stored before the GoldManager is made, so that the manager starts with it.
    platform::PrefsStore::SetInt("Gold", 2500);
    f.w.Make<GoldManager>("Gold");
    auto* number = f.w.Make<PlayerHealthUI>("HealthNumber");
    number->health = number->GetObject()->AddComponent<platform::Text>();
    Object* panel = f.w.Create("HeartWarning");
    auto* offer = panel->AddComponent<HeartWarningUI>();
    offer->playerHealth = f.gun->GetObject();
    offer->healthUI = number;
    f.health->playerHealth = 15;
    platform::Time::SetTimeScale(0.f);  // the health pool paused the game
    // Made after the setup, so it counts only what the purchase itself raises.
    test::BusRecorder bus;
    offer->IncreaseHealth();
    EXPECT_EQ(GoldManager::Gold(), 500);
    EXPECT_EQ(f.health->playerHealth, 115);
    EXPECT_EQ(number->health->text, "115");
    EXPECT_EQ(platform::Time::TimeScale(), 1.f);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(bus.Count("OnButtonClick"), 1);
}

// The offer is given neither a health object nor a health label, so closing it must work without
// them. Gold and health keep their starting values.
TEST(HeartOffer, NoThanksOnlyLetsTimeRunAgain) {
    HudFixture f;
    platform::PrefsStore::SetInt("Gold", 2500);
    f.w.Make<GoldManager>("Gold");
    Object* panel = f.w.Create("HeartWarning");
    auto* offer = panel->AddComponent<HeartWarningUI>();
    platform::Time::SetTimeScale(0.f);
    offer->Close();
    EXPECT_EQ(GoldManager::Gold(), 2500);
    EXPECT_EQ(f.health->playerHealth, 100);
    EXPECT_EQ(platform::Time::TimeScale(), 1.f);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST(DynamiteButton, OnePressTakesAStickInHandTheNextPutsItAwayAndTheButtonStays) {
    HudFixture f;
    f.StartPlay();
    f.Raise(EventManager::OnPlayerInStopArea);
    ASSERT_TRUE(HudFixture::Shown(f.ui->dynamiteButton));
    platform::Object* tnt = f.w.Create("DynamiteLook", f.ui->dynamiteButton.Get());
    platform::Object* gunLook = f.Hidden("GunLook", f.ui->dynamiteButton.Get());
    f.ui->dynamiteButton->AddComponent<platform::Button>();
    auto* button = f.ui->dynamiteButton->AddComponent<DynamiteSkillButton>();
    button->dynamiteLook = tnt;
    button->gunLook = gunLook;
    f.w.Step();  // start: it finds its button
    EXPECT_TRUE(tnt->ActiveSelf());
    EXPECT_FALSE(gunLook->ActiveSelf());
    // Listening starts only here, after the stop area event, so the exact lists below hold nothing
    // but the two presses. The recorder keeps adding: the second list repeats the first press's
    // events. The order counts too, with the click before the dynamite event.
    test::BusRecorder bus;
    button->button->onClick.Invoke();
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"OnButtonClick", "OnUsingDynamite"}));
    EXPECT_TRUE(f.gun->isDynamiteUsing);
    EXPECT_TRUE(HudFixture::Shown(f.ui->dynamiteButton));
    EXPECT_FALSE(tnt->ActiveSelf());
    EXPECT_TRUE(gunLook->ActiveSelf());
    // Put away: the gun is back, no stick is spent, the button offers the stick again.
    button->button->onClick.Invoke();
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"OnButtonClick", "OnUsingDynamite",
                                                     "OnButtonClick", "OnDynamiteThrowed"}));
    EXPECT_FALSE(f.gun->isDynamiteUsing);
    EXPECT_EQ(f.gun->DynamiteCount, 1);
    EXPECT_TRUE(HudFixture::Shown(f.ui->dynamiteButton));
    EXPECT_TRUE(tnt->ActiveSelf());
    EXPECT_FALSE(gunLook->ActiveSelf());
    // Hidden while the stick went in hand some other way, it shows the gun when it comes back.
    f.ui->dynamiteButton->SetActive(false);
    f.gun->UsingDynamiteSkill();
    f.ui->OpenDynamiteButton();
    EXPECT_TRUE(gunLook->ActiveSelf());
}

// A level in play with a refill panel wired to two buttons. The order of the constructor matters:
// the diamonds are stored before their manager is made, and the panel is activated only once its
// buttons are assigned, so it can attach to them. The gun writes its stick count to the label,
// where a test can read it.
struct Refill {
    HudFixture f;
    DynamiteIncreaseUI* offer = nullptr;
    platform::Button* diamondBuy = nullptr;
    platform::Button* rvBuy = nullptr;
    platform::Text* label = nullptr;
    explicit Refill(int diamonds) {
        platform::PrefsStore::SetInt("Diamond", diamonds);
        f.w.Make<DiamondManager>("Diamonds");
        label = f.w.Make<platform::Text>("DynamiteLabel");
        f.gun->dynamiteText = label->GetObject();
        diamondBuy = f.w.Make<platform::Button>("DiamondBuy");
        rvBuy = f.w.Make<platform::Button>("AdBuy");
        Object* o = f.w.Create("Refill");
        o->SetActive(false);
        offer = o->AddComponent<DynamiteIncreaseUI>();
        offer->diamondBuy = diamondBuy;
        offer->rvBuy = rvBuy;
        o->SetActive(true);
        f.StartPlay();
    }
};

// Exactly the price: 70 - 70 leaves 0 diamonds, and 0 + 5 gives 5 sticks. The next test takes 69,
// one short, to pin the limit from the other side.
TEST(DynamiteRefill, SeventyDiamondsBuyFiveSticks) {
    Refill r(70);
    // With no sticks the stop area leaves the button hidden, so its appearance at the end can only
    // come from the purchase.
    r.f.gun->DynamiteCount = 0;
    r.f.Raise(EventManager::OnPlayerInStopArea);
    EXPECT_FALSE(HudFixture::Shown(r.f.ui->dynamiteButton));
    test::BusRecorder bus;
    r.diamondBuy->onClick.Invoke();
    EXPECT_EQ(DiamondManager::Diamond(), 0);
    EXPECT_EQ(r.f.gun->DynamiteCount, 5);
    EXPECT_EQ(r.label->text, "5/0");
    EXPECT_EQ(bus.Count("OnButtonClick"), 1);
    // The button itself waits for the next stop area or aiming stop.
    EXPECT_FALSE(HudFixture::Shown(r.f.ui->dynamiteButton));
    r.f.Raise(EventManager::OnAimingStop);
    EXPECT_TRUE(HudFixture::Shown(r.f.ui->dynamiteButton));
}

TEST(DynamiteRefill, TooFewDiamondsOrNoAdGiveOnlyTheClick) {
    Refill r(69);
    r.f.gun->DynamiteCount = 1;
    test::BusRecorder bus;
    r.diamondBuy->onClick.Invoke();
    r.rvBuy->onClick.Invoke();
    EXPECT_EQ(DiamondManager::Diamond(), 69);
    EXPECT_EQ(r.f.gun->DynamiteCount, 1);
    EXPECT_EQ(bus.Count("OnButtonClick"), 2);
}

// The panel is activated four times, once by the fixture and three times here. If each activation
// added a listener, one press would buy four times and leave 500 - 280 = 220 diamonds and 20
// sticks; a single purchase leaves 430 and 5.
TEST(DynamiteRefill, ButtonsAreWiredOnceHoweverOftenThePanelShows) {
    Refill r(500);
    for (int i = 0; i < 3; ++i) {
        r.offer->GetObject()->SetActive(false);
        r.offer->GetObject()->SetActive(true);
    }
    r.f.gun->DynamiteCount = 0;
    r.diamondBuy->onClick.Invoke();
    EXPECT_EQ(DiamondManager::Diamond(), 430);
    EXPECT_EQ(r.f.gun->DynamiteCount, 5);
}

// Every press of a level button is heard once: buttons of hidden panels too, and a press
// whose action also raises the game's button event clicks once, not twice.
TEST(ButtonClickSound, EveryPressOfAButtonClicksOnce) {
    HudFixture f;
    Object* root = f.ui->GetObject();
    auto* panelButton = f.w.Make<platform::Button>("Next", f.ui->winPanel.Get());
    auto* reload = f.w.Make<platform::Button>("Reload", root);
    // This press asks for a click twice, once as a button press and once through the bus event,
    // yet only one may be heard.
    reload->onClick.Listen([] { EventManager::OnButtonClick.Raise(); });
    Object* speaker = f.w.Create("Click", root);
    // Kept inactive until both buttons are in the tree and the source has its clip, so the click
    // component starts with everything in place.
    speaker->SetActive(false);
    auto* source = speaker->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    // 44100 samples at 44100 Hz last one second, far longer than the few frames of this test. No
    // voice ends on the way, so the count of active voices is the number of clicks so far.
    source->clip = platform::AudioClip::Create("tick", 1, 44100, std::vector<float>(44100, 0.1f));
    auto* clicks = speaker->AddComponent<ButtonClickSound>();
    speaker->SetActive(true);
    auto* system = f.w.world.GetSystem<platform::AudioSystem>();
    auto heard = [&] { return system->ActiveVoiceCountOf(source); };

    panelButton->onClick.Invoke();
    EXPECT_EQ(heard(), 1);
    f.w.Step();
    reload->onClick.Invoke();
    EXPECT_EQ(heard(), 2);
    f.w.Step();
    EventManager::OnButtonClick.Raise();  // a button made later, such as a shop's item
    EXPECT_EQ(heard(), 3);
    f.w.Step();
    // Once disabled, the component must ignore both routes, the button press and the bus event, so
    // the count stays at the three voices still sounding.
    clicks->SetEnabled(false);
    f.w.Step();
    panelButton->onClick.Invoke();
    EventManager::OnButtonClick.Raise();
    EXPECT_EQ(heard(), 3);
}

TEST(HitMarker, AnyHitFlashesTheTicksAHeadHitCallsItOutAndADeadEnemyShowsNothing) {
    test::TestWorld w;
    test::TestEnemy enemy = test::SpawnEnemy(w.world, "Melee");
    // Enough health for the enemy to live through the hits below; it must die only at BombDeath.
    enemy.stats->health = 1000.f;
    Object* canvas = w.Create("AimCanvas");
    canvas->SetActive(false);
    auto* hits = canvas->AddComponent<HitMarker>();
    Object* ticks = hits->marker = w.Create("HitMarker", canvas);
    Object* callout = hits->headShotCallout = w.Create("HeadShot", canvas);
    canvas->SetActive(true);
    w.Step();
    EXPECT_FALSE(ticks->ActiveSelf());  // nothing until a hit
    EXPECT_FALSE(callout->ActiveSelf());

    enemy.torso->Hit(10, 20);
    EXPECT_TRUE(ticks->ActiveSelf());
    EXPECT_FALSE(callout->ActiveSelf());
    w.Advance(0.1f);
    // This hit restarts the time the ticks stay on. They are still shown 0.1 s after it, which is
    // 0.2 s after the first hit, and gone 0.2 s after it. Without the restart they would already
    // be off at the first of these checks.
    enemy.torso->Hit(10, 20);  // a second hit shows them on from here
    w.Advance(0.1f);
    EXPECT_TRUE(ticks->ActiveSelf());
    w.Advance(0.1f);
    EXPECT_FALSE(ticks->ActiveSelf());

    enemy.head->Hit(10, 20);
    EXPECT_TRUE(ticks->ActiveSelf());
    EXPECT_TRUE(callout->ActiveSelf());
    // The two run on separate times: at 0.3 s the ticks are gone while the callout remains, and by
    // 0.8 s it is gone as well.
    w.Advance(0.3f);
    EXPECT_FALSE(ticks->ActiveSelf());
    EXPECT_TRUE(callout->ActiveSelf());
    w.Advance(0.5f);
    EXPECT_FALSE(callout->ActiveSelf());

    // Both marks have run out by now, so anything shown after this hit could come only from the
    // hit on the dead enemy.
    enemy.controller->BombDeath();
    enemy.head->Hit(10, 20);
    EXPECT_FALSE(ticks->ActiveSelf());
    EXPECT_FALSE(callout->ActiveSelf());
}

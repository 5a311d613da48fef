// The combat widgets: crosshair, damage flash, health number, reload warning, the low-health
// offer, the dynamite button and the dynamite refill.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "core/EventManager.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "hud/AimCanvasController.h"
#include "hud/DamageEffectCanvas.h"
#include "hud/DynamiteIncreaseUI.h"
#include "hud/DynamiteSkillButton.h"
#include "hud/HeartWarningUI.h"
#include "hud/PlayerHealthUI.h"
#include "hud/ReloadButtonWarning.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using platform::Object;

namespace {

struct Crosshairs {
    HudFixture f;
    AimCanvasController* aim = nullptr;
    Object *oneShot = nullptr, *shotgun = nullptr, *rifle = nullptr;
    Crosshairs() {
        Object* canvas = f.w.Create("AimCanvas");
        canvas->SetActive(false);
        aim = canvas->AddComponent<AimCanvasController>();
        aim->oneShotAim = oneShot = f.Hidden("OneShotAim", canvas);
        aim->shotgunAim = shotgun = f.Hidden("ShotgunAim", canvas);
        aim->rifleAim = rifle = f.w.Create("RifleAim", canvas);
        canvas->SetActive(true);
    }
    void SetGun(ShootType style) {
        Weapon g;
        g.weaponShootStyle = style;
        g._weaponInfos.push_back({0, 6, 10});
        f.gun->SetWeapon(&g);  // raises OnWeaponSet
    }
};

}  // namespace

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

TEST(AimCanvas, DynamiteAndCutInsHideTheCrosshairAndItComesBack) {
    Crosshairs c;
    c.SetGun(ShootType::Shotgun);
    EventManager::OnUsingDynamite.Raise();
    EXPECT_FALSE(c.shotgun->ActiveSelf());
    EventManager::OnDynamiteThrowed.Raise();
    EXPECT_TRUE(c.shotgun->ActiveSelf());
    EventManager::AimClose.Raise();
    EXPECT_FALSE(c.shotgun->ActiveSelf());
    EXPECT_FALSE(c.oneShot->ActiveSelf());
    EventManager::AimOpen.Raise();
    EXPECT_TRUE(c.shotgun->ActiveSelf());
}

TEST(DamageFlash, RisesToAlmostHalfAndFadesOut) {
    test::TestWorld w;
    auto* flash = w.Make<platform::Image>("Flash");
    flash->color = {0.8f, 0.1f, 0.1f, 0.f};
    auto* canvas = flash->GetObject()->AddComponent<DamageEffectCanvas>();
    canvas->damageEffect = flash;
    EventManager::OnPlayerGetDamage.Raise();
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
    FakeHealth::health = 80;
    f.w.Step();
    EXPECT_EQ(label->text, "80");
    FakeHealth::health = 55;
    EventManager::OnPlayerGetDamage.Raise();
    EXPECT_EQ(label->text, "55");
}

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
    EXPECT_FALSE(warning->colorTween.IsActive());
}

TEST(HeartOffer, BuyingPaysTwoThousandGoldForAHundredHealth) {
    HudFixture f;
    platform::PrefsStore::SetInt("Gold", 2500);
    f.w.Make<GoldManager>("Gold");
    auto* number = f.w.Make<PlayerHealthUI>("HealthNumber");
    number->health = number->GetObject()->AddComponent<platform::Text>();
    Object* panel = f.w.Create("HeartWarning");
    auto* offer = panel->AddComponent<HeartWarningUI>();
    offer->playerHealth = f.gun->GetObject();
    offer->healthUI = number;
    FakeHealth::health = 15;
    platform::Time::SetTimeScale(0.f);  // the health pool paused the game
    test::BusRecorder bus;
    offer->IncreaseHealth();
    EXPECT_EQ(GoldManager::Gold(), 500);
    EXPECT_EQ(FakeHealth::health, 115);
    EXPECT_EQ(number->health->text, "115");
    EXPECT_EQ(platform::Time::TimeScale(), 1.f);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(bus.Count("OnButtonClick"), 1);
}

TEST(HeartOffer, NoThanksOnlyLetsTimeRunAgain) {
    HudFixture f;
    platform::PrefsStore::SetInt("Gold", 2500);
    f.w.Make<GoldManager>("Gold");
    Object* panel = f.w.Create("HeartWarning");
    auto* offer = panel->AddComponent<HeartWarningUI>();
    platform::Time::SetTimeScale(0.f);
    offer->Close();
    EXPECT_EQ(GoldManager::Gold(), 2500);
    EXPECT_EQ(FakeHealth::regenerated, 0);
    EXPECT_EQ(platform::Time::TimeScale(), 1.f);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST(DynamiteButton, PressingItTakesAStickInHandAndHidesIt) {
    HudFixture f;
    f.StartPlay();
    f.Raise(EventManager::OnPlayerInStopArea);
    ASSERT_TRUE(HudFixture::Shown(f.ui->dynamiteButton));
    f.ui->dynamiteButton->AddComponent<platform::Button>();
    auto* button = f.ui->dynamiteButton->AddComponent<DynamiteSkillButton>();
    f.w.Step();  // start: it finds its button
    test::BusRecorder bus;
    button->button->onClick.Invoke();
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"OnButtonClick", "OnUsingDynamite"}));
    EXPECT_TRUE(f.gun->isDynamiteUsing);
    EXPECT_FALSE(HudFixture::Shown(f.ui->dynamiteButton));
}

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
        f.gun->dynamiteText = label;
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

TEST(DynamiteRefill, SeventyDiamondsBuyFiveSticks) {
    Refill r(70);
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

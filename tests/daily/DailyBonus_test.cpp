// The two daily bonus timers on a fixed device clock: claim, the 24-hour wait across a
// restart, the stored claim time and what a damaged one does.
#include <gtest/gtest.h>

#include "daily/DailyFreeGold.h"
#include "daily/DailyRWDiamond.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "platform/outside/DeviceClock.h"
#include "platform/storage/Prefs.h"
#include "services/AdsFixture.h"

using platform::DeviceClock;
using platform::PrefsStore;

namespace {

constexpr int64_t kTen = 1798192800;  // 2026-12-25T10:00:00Z

struct Timer {
    DailyBonusControl* control = nullptr;
    platform::Text* countdown = nullptr;
    platform::Button* button = nullptr;
};

// The bonuses as the daily panel holds them, beside the wallets and a scripted ad service.
struct DailyFixture {
    AdsFixture ads;
    Timer gold, diamond;

    explicit DailyFixture(const char* storedGoldClaim = nullptr) {
        DeviceClock::SetForTests(kTen);
        if (storedGoldClaim) PrefsStore::SetString("DailyFreeGoldTime", storedGoldClaim);
        ads.w.Make<GoldManager>("Gold");
        ads.w.Make<DiamondManager>("Diamond");
        gold = Make<DailyFreeGold>("FreeGold", "DailyFreeGoldTime");
        diamond = Make<DailyRWDiamond>("AdDiamonds", "DailyRWDiamondTime");
        ads.w.Step();
    }
    ~DailyFixture() { DeviceClock::SetForTests(std::nullopt); }

    template <class T>
    Timer Make(const char* name, const char* key) {
        platform::Object* root = ads.w.Create(name);
        platform::Object* label = ads.w.Create("Countdown", root);
        root->SetActive(false);  // fields first, then the creation hooks
        Timer t;
        T* c = root->AddComponent<T>();
        t.control = c;
        t.countdown = label->AddComponent<platform::Text>();
        t.button = root->AddComponent<platform::Button>();
        c->hasKey = key;
        c->countdownText = t.countdown;
        c->_addButton = t.button;
        root->SetActive(true);
        return t;
    }
    void Restart() {
        for (Timer* t : {&gold, &diamond}) {
            t->control->GetObject()->SetActive(false);
            t->control->GetObject()->SetActive(true);
        }
    }
};

}  // namespace

TEST(DailyClock, StoresUtcAsIso8601AndReadsOnlyThatBack) {
    EXPECT_EQ(DeviceClock::FormatIso8601(kTen), "2026-12-25T10:00:00Z");
    EXPECT_EQ(DeviceClock::FormatIso8601(0), "1970-01-01T00:00:00Z");
    int64_t t = 0;
    ASSERT_TRUE(DeviceClock::ParseIso8601("2026-12-25T10:00:00Z", &t));
    EXPECT_EQ(t, kTen);
    ASSERT_TRUE(DeviceClock::ParseIso8601("2026-12-25T10:00:00.750+00:00", &t));
    EXPECT_EQ(t, kTen);
    ASSERT_TRUE(DeviceClock::ParseIso8601("2028-02-29T23:59:59Z", &t));  // a leap day
    EXPECT_EQ(DeviceClock::FormatIso8601(t), "2028-02-29T23:59:59Z");
    // What a locale's own date text, a local time or damage leaves is not a claim time.
    for (const char* bad :
         {"", "12/25/2026 10:00:00 AM", "25.12.2026 10:00:00", "2026-12-25T10:00:00",
          "2026-12-25T10:00:00+01:00", "2026-02-30T10:00:00Z", "2026-12-25T24:00:00Z",
          "1969-12-31T23:59:59Z", "2026-12-25 10:00:00Z", "２０２６-12-25T10:00:00Z",
          "2026-12-25T10:00:00Zjunk"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DeviceClock::ParseIso8601(bad, &t));
    }
}

TEST(DailyBonus, AFreshInstallCanClaimGoldAndTheAdDiamondsOnlyWithAnAd) {
    DailyFixture f;
    EXPECT_EQ(f.gold.countdown->text, "领取");
    EXPECT_EQ(f.diamond.countdown->text, "领取");
    EXPECT_TRUE(f.gold.button->IsInteractable());
    EXPECT_FALSE(f.diamond.button->IsInteractable());
    EXPECT_TRUE(f.gold.control->ControlBonus());
    EXPECT_FALSE(f.diamond.control->ControlBonus());
    // An ad comes in: the diamond bonus unlocks.
    f.ads.ads.ready = true;
    ScriptedAds::Loaded();
    EXPECT_TRUE(f.diamond.button->IsInteractable());
}

TEST(DailyBonus, GoldPaysOnceAndWaitsTwentyFourHoursAcrossARestart) {
    DailyFixture f;
    f.gold.button->onClick.Invoke();
    f.gold.button->onClick.Invoke();  // a second press before the button locks pays nothing
    f.ads.w.Step();
    EXPECT_EQ(GoldManager::Gold(), 1000);
    EXPECT_EQ(f.gold.countdown->text, "23:59:59");
    EXPECT_FALSE(f.gold.button->IsInteractable());
    EXPECT_EQ(PrefsStore::GetString("DailyFreeGoldTime"), "2026-12-25T10:00:00Z");

    // An hour and a half later, after a restart: the time left, not a new day.
    DeviceClock::SetForTests(kTen + 5400);
    f.Restart();
    f.ads.w.Step();
    EXPECT_EQ(f.gold.countdown->text, "22:29:59");
    EXPECT_FALSE(f.gold.control->ControlBonus());
    EXPECT_FALSE(f.gold.control->IsClaimableNow());

    // The next day at ten: claimable again, the key gone.
    DeviceClock::SetForTests(kTen + 86400);
    f.ads.w.Step();
    EXPECT_EQ(f.gold.countdown->text, "领取");
    EXPECT_TRUE(f.gold.button->IsInteractable());
    EXPECT_FALSE(PrefsStore::HasKey("DailyFreeGoldTime"));
    f.gold.button->onClick.Invoke();
    EXPECT_EQ(GoldManager::Gold(), 2000);
}

TEST(DailyBonus, AClockSetBackKeepsTheBonusWaitingForTheWholeDayAfterTheClaim) {
    DailyFixture f;
    f.gold.button->onClick.Invoke();
    DeviceClock::SetForTests(kTen - 2 * 3600);
    f.ads.w.Step();
    EXPECT_EQ(f.gold.countdown->text, "25:59:59");
    EXPECT_FALSE(f.gold.control->ControlBonus());
    f.gold.button->onClick.Invoke();
    EXPECT_EQ(GoldManager::Gold(), 1000);
}

TEST(DailyBonus, AnUnreadableClaimTimeIsClaimableWithALogLine) {
    for (const char* stored : {"12/25/2026 10:00:00 AM", "garbage", ""}) {
        SCOPED_TRACE(stored);
        DailyFixture f(stored);
        EXPECT_EQ(f.gold.countdown->text, "领取");
        EXPECT_TRUE(f.gold.button->IsInteractable());
        EXPECT_FALSE(PrefsStore::HasKey("DailyFreeGoldTime"));
        EXPECT_TRUE(f.ads.w.Logged("unreadable"));
    }
}

TEST(DailyBonus, TheAdDiamondsPayOnlyForAWatchedAd) {
    DailyFixture f;
    f.ads.ads.ready = true;
    ScriptedAds::Loaded();
    f.diamond.button->onClick.Invoke();
    EXPECT_EQ(f.ads.ads.shows, 1);
    ScriptedAds::Hidden();  // closed early: nothing, still claimable
    EXPECT_EQ(DiamondManager::Diamond(), 0);
    f.ads.ads.ready = true;
    ScriptedAds::Loaded();
    EXPECT_TRUE(f.diamond.button->IsInteractable());
    f.diamond.button->onClick.Invoke();
    ScriptedAds::Rewarded();
    EXPECT_EQ(DiamondManager::Diamond(), 25);
    EXPECT_EQ(f.diamond.countdown->text, "23:59:59");
    EXPECT_FALSE(f.diamond.button->IsInteractable());
}

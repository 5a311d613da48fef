#pragma once
// What the gold and the diamond wallet share. Each wallet owns one persisted balance (the key
// T::kBalanceKey), shows it on its money panel's label, animates every change as a counting
// display and flies coin or diamond icons into the panel. GoldManager and DiamondManager are
// the two instances of this template; they differ only in their balance accessors' names, in
// how many icons a burst sends (DiamondManager::IconCount) and in the log line of each diamond
// store (DiamondManager::OnStored).
//
//   GoldManager::Instance()->EarnGoldWithBuy(-price);     // a payment, counted down
//   gold->EarnGoldWithBuy(100); gold->SetCoinUIs(chest, 5, true, true);   // a reward
//   GoldManager::Instance()->SpendGold(2000);             // straight, no counting display
//
// The balance is never cached: every read goes to the preferences store. A balance never goes
// below 0 and never wraps past the 32-bit maximum: a change that would cross either end stops
// there.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Singleton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Routine.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

template <class T>
class Wallet : public Singleton<T> {
public:
    // Scene data.
    platform::Ref<platform::Text> _goldText;           // the balance, a plain decimal integer
    platform::Ref<platform::AudioSource> _spendSound;  // a direct spend; once per counting display
    platform::Ref<platform::AudioSource> _earnSound;   // kept for the scene; nothing plays it
    // Told the new stored balance after every store. Scene listeners are dropped at creation:
    // only code listeners hear it.
    platform::UiEvent<int> OnChangeGold;
    // Told the label's text at every counting step (scene listeners).
    platform::UiEvent<std::string> OnChangeGoldText;
    // Scene-wired; the wallet never raises it and drops its code listeners when disabled.
    platform::UiEvent<> OnChangeMoney;
    platform::Color _defaultColor = platform::Color::White();
    platform::Color _earnColor{0.45f, 0.95f, 0.35f, 1.f};
    platform::Color _spendColor{1.f, 0.35f, 0.3f, 1.f};
    platform::Ref<platform::Object> _pool;        // the inactive flying icons
    platform::Ref<platform::Object> _coinUIIcon;  // the panel's icon, where flying icons land
    platform::TemplateRef _coinUI;                // one flying icon
    platform::Ref<platform::Animator> _anim;      // the money panel; bool "Open" slides it
    platform::Ref<platform::Animator> _earnAnim;  // the icon's pulse, restarted at each landing

    // The part of the balance changes that the label has not shown yet.
    int _flagGold = 0;
    platform::Ref<platform::Camera> _camera;

    // The stored balance (0 on a fresh install); needs no wallet in the scene.
    static int Balance() { return platform::PrefsStore::GetInt(T::kBalanceKey, 0); }

    // Stores `value` (0 for a negative one), shows it and tells OnChangeGold.
    void SetBalance(int value);
    // Takes `count` off the balance at once, never below 0, and plays the spend sound.
    void SpendGold(int count);
    // The general change: positive earns, negative pays. Stops the running counting display
    // and starts a new one, which carries on from the number the label shows.
    void EarnGoldWithBuy(int amount);
    // Flies `amount` icons (T::IconCount of it) from `spawnPoint` into the panel's icon: from a
    // UI element's position when `isUI`, else from the main camera's view of a world point.
    // With `animState` the panel slides in for the burst and out 2 s after the last launch.
    void SetCoinUIs(platform::Object* spawnPoint, int amount, bool animState, bool isUI);
    // Slides the money panel in or out (when it has an animation controller).
    void SetMoneyPanel(bool state);

    // The counting display: stores at once, then counts the label to the new balance, one
    // step per frame, coarse while far off and by 1 in the last 50.
    platform::Routine AddGoldWithAnim(int amount, float delay);
    platform::Routine SendCoinUIs(platform::Ref<platform::Object> spawnPoint, int count,
                                  bool animState, bool isUI);

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    struct Stage {
        int threshold;
        int step;
    };
    static constexpr Stage kStages[7] = {{3200, 400}, {2300, 300}, {1000, 200}, {400, 100},
                                         {200, 20},   {50, 2},     {0, 1}};
    static constexpr float kIconInterval = 0.05f;
    static constexpr float kIconFlight = 0.6f;
    static constexpr float kPanelCloseDelay = 2.f;

    // Registers the shared fields and operations on T.
    static void ReflectWallet(platform::TypeBuilder<T>& t);

protected:
    Wallet() = default;

private:
    // Stores balance + delta, held between 0 and the 32-bit maximum; returns what the store
    // really moved.
    int StoreChange(int64_t delta);
    void ShowNumber(int64_t value);
    void Land(platform::Object* icon);

    platform::RoutineHandle display_;
};

// ---------------------------------------------------------------------------------------------

template <class T>
void Wallet<T>::Awake() {
    if (!this->AwakeSingleton()) return;
    // A fresh, empty notification: listeners come from code only.
    OnChangeGold.actions = {};
    OnChangeGold.RemoveAllListeners();
}

template <class T>
void Wallet<T>::Start() {
    ShowNumber(Balance());
}

template <class T>
void Wallet<T>::OnDisable() {
    OnChangeGold.RemoveAllListeners();
    OnChangeMoney.RemoveAllListeners();
}

template <class T>
void Wallet<T>::ShowNumber(int64_t value) {
    if (platform::Text* label = _goldText.Get()) label->SetText(std::to_string(value));
}

template <class T>
void Wallet<T>::SetBalance(int value) {
    // A negative balance is never kept: it is stored and shown as 0.
    if (value < 0) value = 0;
    platform::PrefsStore::SetInt(T::kBalanceKey, value);
    T::OnStored(value);
    ShowNumber(value);
    OnChangeGold.Invoke(Balance());
}

template <class T>
int Wallet<T>::StoreChange(int64_t delta) {
    const int64_t before = Balance();
    const int64_t after =
        std::clamp<int64_t>(before + delta, 0, std::numeric_limits<int32_t>::max());
    SetBalance(static_cast<int>(after));
    return static_cast<int>(after - before);
}

template <class T>
void Wallet<T>::SpendGold(int count) {
    StoreChange(-static_cast<int64_t>(count));
    if (platform::AudioSource* s = _spendSound.Get()) s->Play();
}

template <class T>
void Wallet<T>::EarnGoldWithBuy(int amount) {
    if (display_) this->StopRoutine(display_);
    display_ = {};
    if (!this->GetObject()->ActiveInHierarchy()) {
        // No routine can run on an inactive wallet: store the change and show it at once.
        StoreChange(amount);
        return;
    }
    display_ = this->StartRoutine(AddGoldWithAnim(amount, 0.f));
}

template <class T>
platform::Routine Wallet<T>::AddGoldWithAnim(int amount, float delay) {
    int sign = 1;
    // The store comes first: the balance is current while the label catches up. The label
    // counts what the store really moved, so a payment larger than the balance counts down
    // from the old balance to 0, not from a sum the player never had.
    const int change = StoreChange(amount);
    co_await platform::Wait(delay);
    if (platform::Text* label = _goldText.Get())
        label->SetColor(amount <= 0 ? _spendColor : _earnColor);
    if (amount <= 0) sign = -1;
    int64_t pending = static_cast<int64_t>(_flagGold) + change;
    auto keep = [this](int64_t v) {
        _flagGold = static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                         std::numeric_limits<int32_t>::max()));
    };
    keep(pending);
    for (size_t i = 0; i < std::size(kStages); ++i) {
        const Stage stage = kStages[i];
        while (pending * sign >= stage.threshold) {
            ShowNumber(Balance() - pending);
            pending -= static_cast<int64_t>(sign) * stage.step;
            keep(pending);
            if (platform::Text* label = _goldText.Get()) OnChangeGoldText.Invoke(label->text);
            co_await platform::NextFrame();
        }
        if (i == 0)
            if (platform::AudioSource* s = _spendSound.Get()) s->Play();
    }
    if (platform::AudioSource* s = _spendSound.Get()) s->loop = false;
    if (platform::Text* label = _goldText.Get()) label->SetColor(_defaultColor);
    display_ = {};
}

template <class T>
void Wallet<T>::SetMoneyPanel(bool state) {
    if (platform::Animator* a = _anim.Get()) a->SetBool("Open", state);
}

template <class T>
void Wallet<T>::SetCoinUIs(platform::Object* spawnPoint, int amount, bool animState, bool isUI) {
    _camera = platform::Camera::Main();
    if (platform::Animator* a = _anim.Get(); a && animState) {
        a->SetEnabled(true);
        a->SetBool("Open", true);
    }
    if (!this->GetObject()->ActiveInHierarchy()) return;
    this->StartRoutine(SendCoinUIs(spawnPoint, T::IconCount(amount), animState, isUI));
}

template <class T>
platform::Routine Wallet<T>::SendCoinUIs(platform::Ref<platform::Object> spawnPoint, int count,
                                         bool animState, bool isUI) {
    for (int i = 0; i < count; ++i) {
        platform::Object* pool = _pool.Get();
        if (!pool || !_coinUI) {
            platform::Log::Error(std::string(T::kBalanceKey) +
                                 " wallet: no icon pool or icon template; no icons sent");
            co_return;
        }
        // At least three icons exist before one is taken.
        while (pool->transform().ChildCount() <= 2) {
            platform::Object* made = this->GetWorld()->Instantiate(*_coinUI.Get(), pool);
            if (!made) break;
            made->SetActive(false);
        }
        platform::Transform* first = pool->transform().GetChild(0);
        if (!first) co_return;
        platform::Ref<platform::Object> icon = first->GetObject();
        icon->transform().SetParent(&this->transform());
        if (platform::Object* from = spawnPoint.Get()) {
            if (isUI) {
                icon->transform().SetPosition(from->transform().Position());
            } else if (platform::Camera* cam = _camera.Get()) {
                const platform::vec3 screen = cam->WorldToScreenPoint(from->transform().Position());
                icon->transform().SetPosition({screen.x, screen.y, 0.f});
            }
        }
        co_await platform::Wait(kIconInterval);
        platform::Object* flying = icon.Get();
        platform::Object* target = _coinUIIcon.Get();
        if (!flying) continue;
        flying->SetActive(true);
        if (!target) {
            Land(flying);
            continue;
        }
        platform::Ref<Wallet> self(this);
        platform::Tweens::Jump(flying->transform(), target->transform().Position(), 0.f, 1,
                               kIconFlight)
            .OnComplete([self, icon] {
                if (Wallet* w = self.Get())
                    if (platform::Object* o = icon.Get()) w->Land(o);
            });
    }
    co_await platform::Wait(kPanelCloseDelay);
    if (platform::Animator* a = _anim.Get(); a && animState) a->SetBool("Open", false);
}

template <class T>
void Wallet<T>::Land(platform::Object* icon) {
    if (platform::Animator* pulse = _earnAnim.Get()) pulse->Rebind();
    icon->SetActive(false);
    if (platform::Object* pool = _pool.Get()) icon->transform().SetParent(&pool->transform());
}

template <class T>
void Wallet<T>::ReflectWallet(platform::TypeBuilder<T>& t) {
    t.Field("_goldText", static_cast<platform::Ref<platform::Text> T::*>(&Wallet::_goldText))
        .Field("_spendSound",
               static_cast<platform::Ref<platform::AudioSource> T::*>(&Wallet::_spendSound))
        .Field("_earnSound",
               static_cast<platform::Ref<platform::AudioSource> T::*>(&Wallet::_earnSound))
        .Field("OnChangeGold", static_cast<platform::UiEvent<int> T::*>(&Wallet::OnChangeGold))
        .Field("OnChangeGoldText",
               static_cast<platform::UiEvent<std::string> T::*>(&Wallet::OnChangeGoldText))
        .Field("OnChangeMoney", static_cast<platform::UiEvent<> T::*>(&Wallet::OnChangeMoney))
        .Field("_defaultColor", static_cast<platform::Color T::*>(&Wallet::_defaultColor))
        .Field("_earnColor", static_cast<platform::Color T::*>(&Wallet::_earnColor))
        .Field("_spendColor", static_cast<platform::Color T::*>(&Wallet::_spendColor))
        .Field("_pool", static_cast<platform::Ref<platform::Object> T::*>(&Wallet::_pool))
        .Field("_coinUIIcon",
               static_cast<platform::Ref<platform::Object> T::*>(&Wallet::_coinUIIcon))
        .Field("_coinUI", static_cast<platform::TemplateRef T::*>(&Wallet::_coinUI))
        .Field("_anim", static_cast<platform::Ref<platform::Animator> T::*>(&Wallet::_anim))
        .Field("_earnAnim",
               static_cast<platform::Ref<platform::Animator> T::*>(&Wallet::_earnAnim));
    t.Op("SpendGold", static_cast<void (T::*)(int)>(&Wallet::SpendGold))
        .Op("EarnGoldWithBuy", static_cast<void (T::*)(int)>(&Wallet::EarnGoldWithBuy))
        .Op("SetMoneyPanel", static_cast<void (T::*)(bool)>(&Wallet::SetMoneyPanel));
}

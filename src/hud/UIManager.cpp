/*
 * Turns game events into visibility changes on the HUD and runs the level's end. Handlers listen
 * on the bus between OnEnable and OnDisable. Closing a button is unconditional, while opening the
 * dynamite, cover or reload button asks the weapon and player state afresh, so a handler can call
 * it without checking first. Win and Fail start timed routines that share one finished flag: the
 * first to reach it opens its panel and the other stops there.
 */
#include "hud/UIManager.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "hud/DynamiteCanvas.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Registry.h"
#include "player/PlayerController.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponManager.h"

using platform::Object;
using platform::Ref;

namespace {

// An unset reference is skipped, so a scene can leave out a button or a panel.
void Show(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.Get()) obj->SetActive(shown);
}

}  // namespace

void UIManager::Awake() {
    instance = this;
    _levelData = LevelData::Load();
}

// Decided once: unlike the dynamite button, the counter is not looked at again by the event
// handlers.
void UIManager::Start() {
    Show(dynamiteCount, DynamiteUnlocked());
}

void UIManager::OnEnable() {
    EventManager::OnGameStart.Subscribe(this, &UIManager::GameStart);
    // Leaving the area has two handlers, one hiding the dynamite button and one bringing reload
    // back. Each pair of event and method added here needs its twin in OnDisable.
    EventManager::OnPlayerExitStopArea.Subscribe(this, &UIManager::CloseDynamiteButton);
    EventManager::OnPlayerExitStopArea.Subscribe(this, &UIManager::OpenReloadButton);
    EventManager::OnPlayerInStopArea.Subscribe(this, &UIManager::OpenDynamiteButton);
    EventManager::OnUsingDynamite.Subscribe(this, &UIManager::UsingDynamite);
    EventManager::OnDynamiteThrowed.Subscribe(this, &UIManager::DynamiteThrowed);
    EventManager::OnAimingStart.Subscribe(this, &UIManager::AimingStart);
    EventManager::OnAimingStop.Subscribe(this, &UIManager::AimingStop);
    EventManager::OnFail.Subscribe(this, &UIManager::Fail);
    EventManager::OnWin.Subscribe(this, &UIManager::Win);
}

void UIManager::OnDisable() {
    EventManager::OnGameStart.Unsubscribe(this, &UIManager::GameStart);
    EventManager::OnPlayerExitStopArea.Unsubscribe(this, &UIManager::CloseDynamiteButton);
    EventManager::OnPlayerExitStopArea.Unsubscribe(this, &UIManager::OpenReloadButton);
    EventManager::OnPlayerInStopArea.Unsubscribe(this, &UIManager::OpenDynamiteButton);
    EventManager::OnUsingDynamite.Unsubscribe(this, &UIManager::UsingDynamite);
    EventManager::OnDynamiteThrowed.Unsubscribe(this, &UIManager::DynamiteThrowed);
    EventManager::OnAimingStart.Unsubscribe(this, &UIManager::AimingStart);
    EventManager::OnAimingStop.Unsubscribe(this, &UIManager::AimingStop);
    EventManager::OnFail.Unsubscribe(this, &UIManager::Fail);
    EventManager::OnWin.Unsubscribe(this, &UIManager::Win);
}

void UIManager::OpenMainMenu() {
    Show(mainMenu, true);
}
void UIManager::CloseMainMenu() {
    Show(mainMenu, false);
}
void UIManager::OpenInGameMenu() {
    Show(inGameUI, true);
}
void UIManager::CloseInGameMenu() {
    Show(inGameUI, false);
}
void UIManager::OpenSettings() {
    Show(settingsPanel, true);
}
void UIManager::CloseSettings() {
    Show(settingsPanel, false);
}
void UIManager::OpenMoneyUI() {
    Show(moneyMenu, true);
}
void UIManager::CloseMoneyUI() {
    Show(moneyMenu, false);
}
void UIManager::SniperButtonOpen() {
    Show(sniperButton, true);
}
void UIManager::SniperButtonClose() {
    Show(sniperButton, false);
}
void UIManager::CloseDynamiteButton() {
    Show(dynamiteButton, false);
}
void UIManager::CloseCoverButtons() {
    Show(coverButton, false);
}
void UIManager::CloseReloadButton() {
    Show(reloadButton, false);
}

bool UIManager::DynamiteUnlocked() {
    return DynamiteCanvas::IsCompleted();
}

// No weapon controller counts as empty hands.
bool UIManager::DynamiteInHand() {
    WeaponController* weapon = WeaponController::instance.Get();
    return weapon && weapon->isDynamiteUsing;
}

void UIManager::OpenDynamiteButton() {
    WeaponController* weapon = WeaponController::instance.Get();
    WeaponManager* weapons = WeaponManager::instance.Get();
    // A missing WeaponManager counts as the sniper being closed, while a missing WeaponController
    // means no sticks and so no button.
    const bool sniperOpen = weapons && weapons->sniperOpen;
    // A count of 0 does not hide the button by itself: while isDynamiteUsing is set it can still
    // show.
    const bool sticksLeft = weapon && weapon->DynamiteCount > 0;
    // With a stick in hand the button stays: pressed again, it puts the stick away.
    Show(dynamiteButton, DynamiteUnlocked() && !sniperOpen && (sticksLeft || DynamiteInHand()));
}

// Without a player canCover is false, so the panel is hidden.
void UIManager::OpenCoverButtons() {
    const PlayerController* player = PlayerController::instance.Get();
    const bool canCover = player && player->canCover;
    const bool lockCover = player && player->lockCover;
    Show(coverButton, canCover && !DynamiteInHand() && !lockCover);
}

// Without a player nothing locks reloading, so the button is shown, the opposite of the cover
// panel's default. When the test fails the button stays as it was; hiding it is left to
// CloseReloadButton.
void UIManager::OpenReloadButton() {
    const PlayerController* player = PlayerController::instance.Get();
    const bool lockReload = player && player->lockReload;
    if (!lockReload && !DynamiteInHand()) Show(reloadButton, true);
}

// The cover and dynamite buttons are hidden before the HUD appears, so play starts without them
// until an event brings them back.
void UIManager::GameStart() {
    CloseMainMenu();
    CloseCoverButtons();
    CloseDynamiteButton();
    CloseMoneyUI();
    OpenInGameMenu();
}

// The dynamite button is left alone here, since it is the way to put the stick back.
void UIManager::UsingDynamite() {
    CloseReloadButton();
    CloseCoverButtons();
}

// Both calls test isDynamiteUsing again, so the flag has to be cleared before this event is raised
// for the buttons to return.
void UIManager::DynamiteThrowed() {
    OpenReloadButton();
    OpenCoverButtons();
}

void UIManager::AimingStart() {
    CloseReloadButton();
    CloseDynamiteButton();
    CloseCoverButtons();
}

// Each call applies its own conditions: if aiming stops with a stick in hand, cover is hidden and
// reload is not reopened.
void UIManager::AimingStop() {
    OpenCoverButtons();
    OpenDynamiteButton();
    OpenReloadButton();
}

// With a GameManager its flag alone decides, so a finish marked elsewhere counts too; finished_ is
// read only without one.
bool UIManager::LevelFinished() const {
    if (GameManager* gm = GameManager::instance.Get()) return gm->isGameFinish;
    return finished_;
}

void UIManager::MarkFinished() {
    finished_ = true;
    if (GameManager* gm = GameManager::instance.Get()) gm->isGameFinish = true;
}

// The music object is switched off, not destroyed, because StartEndMusic may still take the clip
// from it.
void UIManager::HideHudAndMusic() {
    CloseInGameMenu();
    if (GameManager* gm = GameManager::instance.Get()) Show(gm->music, false);
}

// A death just after the win (or a win just after a death) runs both sequences; the later
// jingle takes over from the earlier one. The muffling of a badly hurt player ends with the
// play, so the jingle and the panel's music are heard clearly.
void UIManager::PlayJingle(platform::AudioSource* jingle, platform::AudioSource* other) {
    if (GameManager* gm = GameManager::instance.Get(); gm && gm->audioMixer)
        gm->audioMixer->SetFloat(platform::AudioMixer::kCutoff, platform::AudioMixer::kOpenCutoff);
    if (other) other->Stop();
    if (jingle) jingle->Play();
}

// Borrows the level's clip rather than its source, whose object HideHudAndMusic has switched off.
// An end source that already has a clip keeps it, and a scene without endMusic skips this step.
void UIManager::StartEndMusic() {
    platform::AudioSource* music = endMusic.Get();
    if (!music) return;
    // Without a clip of its own the end panel plays the level's piece again (the chapter's
    // own music), so a level loads and makes no second piece for its end.
    if (!music->clip)
        if (GameManager* gm = GameManager::instance.Get(); gm && gm->music)
            if (auto* level = gm->music->GetComponent<platform::AudioSource>())
                music->clip = level->clip;
    music->Play();
}

// The level counts as finished only at a sequence's last step, so this test does not keep a second
// sequence from starting during the waits of the first.
void UIManager::Win() {
    if (!LevelFinished()) StartRoutine(WinSequence());
}

void UIManager::Fail() {
    if (!LevelFinished()) StartRoutine(FailSequence());
}

platform::Routine UIManager::WinSequence() {
    HideHudAndMusic();
    PlayJingle(winSound.Get(), failSound.Get());
    co_await platform::Wait(kWinMoneySeconds);
    OpenMoneyUI();
    co_await platform::Wait(kWinPanelSeconds);
    // A death during the wait may have opened the fail panel first.
    if (LevelFinished()) co_return;
    // No wait stands between the test above and this mark, so the other sequence cannot slip in
    // and open a second panel.
    MarkFinished();
    Show(winPanel, true);
    StartEndMusic();
}

platform::Routine UIManager::FailSequence() {
    HideHudAndMusic();
    PlayJingle(failSound.Get(), winSound.Get());
    co_await platform::Wait(kFailPanelSeconds);
    // Tested again after the wait, because a win sequence already under way may have finished the
    // level meanwhile.
    if (LevelFinished()) co_return;
    MarkFinished();
    Show(failPanel, true);
    StartEndMusic();
}

RAILSHOT_COMPONENT(UIManager) {
    t.Field("mainMenu", &UIManager::mainMenu)
        .Field("moneyMenu", &UIManager::moneyMenu)
        .Field("settingsPanel", &UIManager::settingsPanel)
        .Field("dynamiteCount", &UIManager::dynamiteCount)
        .Field("dynamiteButton", &UIManager::dynamiteButton)
        .Field("reloadButton", &UIManager::reloadButton)
        .Field("coverButton", &UIManager::coverButton)
        .Field("sniperButton", &UIManager::sniperButton)
        .Field("inGameUI", &UIManager::inGameUI)
        .Field("winPanel", &UIManager::winPanel)
        .Field("failPanel", &UIManager::failPanel)
        .Field("winSound", &UIManager::winSound)
        .Field("failSound", &UIManager::failSound)
        .Field("endMusic", &UIManager::endMusic);
    // The show and hide methods are registered as ops; GameStart, Win, Fail and the aiming and
    // dynamite reactions are not and are reached through the bus.
    t.Op("OpenMainMenu", &UIManager::OpenMainMenu)
        .Op("CloseMainMenu", &UIManager::CloseMainMenu)
        .Op("OpenInGameMenu", &UIManager::OpenInGameMenu)
        .Op("CloseInGameMenu", &UIManager::CloseInGameMenu)
        .Op("OpenSettings", &UIManager::OpenSettings)
        .Op("CloseSettings", &UIManager::CloseSettings)
        .Op("OpenMoneyUI", &UIManager::OpenMoneyUI)
        .Op("CloseMoneyUI", &UIManager::CloseMoneyUI)
        .Op("SniperButtonOpen", &UIManager::SniperButtonOpen)
        .Op("SniperButtonClose", &UIManager::SniperButtonClose)
        .Op("CloseDynamiteButton", &UIManager::CloseDynamiteButton)
        .Op("CloseCoverButtons", &UIManager::CloseCoverButtons)
        .Op("CloseReloadButton", &UIManager::CloseReloadButton)
        .Op("OpenDynamiteButton", &UIManager::OpenDynamiteButton)
        .Op("OpenCoverButtons", &UIManager::OpenCoverButtons)
        .Op("OpenReloadButton", &UIManager::OpenReloadButton);
}

/*
 * Runs a mission's screen from its first second to its end panel. Awake subscribes to the game's
 * events, which feed the shot, kill and health counters, while TimeControl counts the seconds in a
 * routine of its own. CompletedLevel and FailLevel are the two endings; both pass through ended_,
 * so only the first to arrive takes effect, and both set _isCompleted to end the clock loops. The
 * end panel's buttons lead to a mission restart or to the campaign, and the stored mission flag is
 * cleared only on the way to the campaign.
 */
#include "missions/MissionWinCanvasControl.h"

#include <cmath>
#include <cstdio>

#include "core/EventManager.h"
#include "core/LevelData.h"
#include "hud/UIManager.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"

using namespace platform;

RAILSHOT_COMPONENT(MissionWinCanvasControl) {
    t.Base<SingletonBase>();
    t.Field("_isOpenTimeText", &MissionWinCanvasControl::_isOpenTimeText)
        .Field("_panel", &MissionWinCanvasControl::_panel)
        .Field("_counters", &MissionWinCanvasControl::_counters)
        .Field("_completedTitle", &MissionWinCanvasControl::_completedTitle)
        .Field("_failTitle", &MissionWinCanvasControl::_failTitle)
        .Field("_RWGroup", &MissionWinCanvasControl::_RWGroup)
        .Field("_stars", &MissionWinCanvasControl::_stars)
        .Field("_timeText", &MissionWinCanvasControl::_timeText)
        .Field("_timeTextInGame", &MissionWinCanvasControl::_timeTextInGame)
        .Field("_killCountText", &MissionWinCanvasControl::_killCountText)
        .Field("_healthText", &MissionWinCanvasControl::_healthText)
        .Field("_bulletCountText", &MissionWinCanvasControl::_bulletCountText)
        .Field("_home", &MissionWinCanvasControl::_home)
        .Field("_restart", &MissionWinCanvasControl::_restart)
        .Field("_gradientColor", &MissionWinCanvasControl::_gradientColor);
    t.Op("StartTimeControl", &MissionWinCanvasControl::StartTimeControl)
        .Op("OpenTimeUI", &MissionWinCanvasControl::OpenTimeUI)
        .Op("CompletedLevel", &MissionWinCanvasControl::CompletedLevel)
        .Op("FailLevel", &MissionWinCanvasControl::FailLevel)
        .Op("SetHealth", &MissionWinCanvasControl::SetHealth)
        .Op("Restart", &MissionWinCanvasControl::Restart)
        .Op("GoHome", &MissionWinCanvasControl::GoHome);
}

namespace {
void Show(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.Get()) obj->SetActive(shown);
}
void SetLabel(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}
}  // namespace

bool MissionWinCanvasControl::IsOpenMissionLevel() {
    // A preference that was never written reads as 0, so the answer is then false.
    return PrefsStore::GetInt("IsOpenMissionLevel", 0) == 1;
}

void MissionWinCanvasControl::SetIsOpenMissionLevel(bool open) {
    PrefsStore::SetInt("IsOpenMissionLevel", open ? 1 : 0);
}

void MissionWinCanvasControl::Awake() {
    // When AwakeSingleton answers false, this object subscribes to nothing and leaves the mission
    // flag alone.
    if (!AwakeSingleton()) return;
    _missionData = MissionData::Load();
    EventManager::OnShoot.Subscribe(this, &MissionWinCanvasControl::Shoot);
    EventManager::OnKillEnemy.Subscribe(this, &MissionWinCanvasControl::Kill);
    // A death in a mission ends it as a loss on this screen (the campaign's fail panel, with
    // its skip-the-level offer, has no place in a mission).
    EventManager::OnFail.Subscribe(this, &MissionWinCanvasControl::PlayerFailed);
    // The health label follows the player's hits and heals, not only the starting health.
    EventManager::OnPlayerGetDamage.Subscribe(this, &MissionWinCanvasControl::HealthChanged);
    EventManager::HealthRegenerate.Subscribe(this, &MissionWinCanvasControl::HealthChanged);
    SetLabel(_killCountText, std::to_string(_killCount));
    SetLabel(_bulletCountText, std::to_string(_bulletCount));
    if (Button* home = _home.Get()) home->onClick.Subscribe(this, &MissionWinCanvasControl::GoHome);
    if (Button* restart = _restart.Get())
        restart->onClick.Subscribe(this, &MissionWinCanvasControl::Restart);
    SetIsOpenMissionLevel(true);
}

// Mirrors the five EventManager subscriptions made in Awake; an event added there needs its
// counterpart here.
void MissionWinCanvasControl::OnDisable() {
    EventManager::OnShoot.Unsubscribe(this, &MissionWinCanvasControl::Shoot);
    EventManager::OnKillEnemy.Unsubscribe(this, &MissionWinCanvasControl::Kill);
    EventManager::OnFail.Unsubscribe(this, &MissionWinCanvasControl::PlayerFailed);
    EventManager::OnPlayerGetDamage.Unsubscribe(this, &MissionWinCanvasControl::HealthChanged);
    EventManager::HealthRegenerate.Unsubscribe(this, &MissionWinCanvasControl::HealthChanged);
}

void MissionWinCanvasControl::HealthChanged() {
    PlayerController* pc = PlayerController::instance.Get();
    // With no player, or a player without PlayerHealth, the label keeps its last value.
    if (auto* health = pc ? pc->GetComponent<PlayerHealth>() : nullptr)
        SetHealth(static_cast<float>(health->playerHealth));
}

const MissionModel& MissionWinCanvasControl::Mission() const {
    // A static empty model lets the function return a valid reference even before the data is
    // loaded.
    static const MissionModel kNone;
    if (!_missionData) return kNone;
    return _missionData->GetMissionInfo(_missionData->PlayingLevel());
}

std::string MissionWinCanvasControl::Clock(int seconds) {
    char text[32];
    // 75 seconds give 01:15. Minutes are not folded into hours, so 6000 seconds give 100:00.
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

float MissionWinCanvasControl::Scale(float value, int limit) {
    // With a limit of 60, a value of 60 gives 1, 90 gives 0.5 and 120 gives 0. Values outside 60
    // to 120 leave the 0..1 range, which the gradient's own clamp takes care of.
    return (2.f * static_cast<float>(limit) - value) / static_cast<float>(limit);
}

void MissionWinCanvasControl::Colour(Text* label, float t) const {
    if (label) label->SetColor(_gradientColor.Evaluate(t));
}

void MissionWinCanvasControl::StartTimeControl() {
    // Each call runs its own clock; only the latest is stopped by name, the others end at
    // their first tick after the mission ends.
    clock_ = StartRoutine(TimeControl());
}

Routine MissionWinCanvasControl::TimeControl() {
    Show(_counters, true);
    if (Text* t = _timeTextInGame.Get()) t->GetObject()->SetActive(_isOpenTimeText);
    while (!_isCompleted) {
        // Counts before waiting, so the label shows 00:01 as soon as the clock starts.
        _time += 1;
        SetLabel(_timeTextInGame, Clock(_time));
        const float t = Scale(static_cast<float>(_time), Mission().recommedTime);
        Colour(_timeTextInGame.Get(), t);
        // The end panel's time label is coloured along with the running one, though its text is
        // set only at the end.
        Colour(_timeText.Get(), t);
        co_await Wait(1.f);
    }
}

void MissionWinCanvasControl::OpenTimeUI() {
    if (Text* t = _timeTextInGame.Get()) t->GetObject()->SetActive(true);
}

// Counts a shot and recolours the label at once; the total is also what CompletedLevel hands to
// the mission data.
void MissionWinCanvasControl::Shoot() {
    _bulletCount += 1;
    SetLabel(_bulletCountText, std::to_string(_bulletCount));
    Colour(_bulletCountText.Get(),
           Scale(static_cast<float>(_bulletCount), Mission().recommedBulletCount));
}

void MissionWinCanvasControl::Kill() {
    _killCount += 1;
    SetLabel(_killCountText, std::to_string(_killCount));
}

void MissionWinCanvasControl::SetHealth(float health) {
    _health = health;
    // Here more is better, so the ratio is used directly: 50 health against a recommended 100
    // gives 0.5, and anything above 100 clamps to 1. The lower bound of 1 avoids a division by
    // zero when the mission recommends no health.
    Colour(_healthText.Get(),
           health / static_cast<float>(std::max(1, Mission().recommedHealthCount)));
    char text[32];
    // Rounds halves away from zero first, so 2.5 shows as 03, where printf's usual tie to even
    // would give 02.
    std::snprintf(text, sizeof text, "%02.0f", std::round(health));
    SetLabel(_healthText, text);
}

void MissionWinCanvasControl::CompletedLevel() {
    // The first ending stands: a late second report (a prop's delayed call after a death)
    // neither pays nor stores a second time.
    if (ended_) return;
    ended_ = true;
    if (UIManager* ui = UIManager::instance.Get()) ui->OpenMoneyUI();
    if (clock_) StopRoutine(clock_);
    // Stopping by handle reaches only the latest clock; this flag ends the loop of any earlier
    // one.
    _isCompleted = true;
    // The last pair is fixed text, as time is counted in whole seconds: 75 seconds show as
    // 01:15:00.
    SetLabel(_timeText, Clock(_time) + ":00");
    Colour(_timeText.Get(), Scale(static_cast<float>(_time), Mission().recommedTime));
    if (Text* t = _timeTextInGame.Get()) t->GetObject()->SetActive(false);
    Show(_counters, false);
    // The result is handed over before the stars are read and before the panel opens, since
    // MissionLevelEndGold takes its amount from the mission as soon as it is enabled.
    if (_missionData) _missionData->CompletedMissionLevel(_time, _bulletCount);
    const int stars = Mission().StarsCount();
    if (Object* slots = _stars.Get()) {
        int i = 0;
        for (Transform* slot : slots->transform().Children()) {
            // With 2 stars the slots 0 and 1 are lit and the loop stops at the third. A slot
            // without children lights nothing but still uses up a star.
            if (i++ >= stars) break;
            if (!slot->Children().empty()) slot->Children().front()->GetObject()->SetActive(true);
        }
    }
    Show(_panel, true);
}

void MissionWinCanvasControl::FailLevel() {
    if (ended_) return;
    ended_ = true;
    // The rewarded group is hidden because a loss has nothing to claim again.
    Show(_RWGroup, false);
    if (UIManager* ui = UIManager::instance.Get()) ui->OpenMoneyUI();
    if (clock_) StopRoutine(clock_);
    _isCompleted = true;
    SetLabel(_timeText, std::to_string(_time / 60) + ":" + std::to_string(_time % 60));
    if (Text* t = _timeTextInGame.Get()) t->GetObject()->SetActive(false);
    Show(_counters, false);
    Show(_completedTitle, false);
    Show(_failTitle, true);
    Show(_panel, true);
}

void MissionWinCanvasControl::PlayerFailed() {
    if (!ended_) StartRoutine(FailAfterDeath());
}

Routine MissionWinCanvasControl::FailAfterDeath() {
    // The death is seen first, as on the campaign's fail path.
    co_await Wait(kFailPanelDelay);
    // A win may arrive during the wait; FailLevel checks ended_ again, so that win stands.
    FailLevel();
}

// Used before either way out, so a second tap cannot start another scene load while the first is
// under way.
void MissionWinCanvasControl::LockButtons() {
    if (Button* b = _home.Get()) b->SetInteractable(false);
    if (Button* b = _restart.Get()) b->SetInteractable(false);
}

void MissionWinCanvasControl::Restart() {
    LockButtons();
    OpenMissionLastLevel();
}

void MissionWinCanvasControl::GoHome() {
    LockButtons();
    OpenLevel();
}

void MissionWinCanvasControl::OpenMissionLastLevel() {
    // A true answer means the restart is being handled, and the mission flag stays at 1.
    if (_missionData && _missionData->OpenMissionLevel()) return;
    // No scene to restart: home is the way out.
    OpenLevel();
}

void MissionWinCanvasControl::OpenLevel() {
    // Cleared here and not in GoHome, so the fallback from a failed restart leaves mission mode
    // too.
    SetIsOpenMissionLevel(false);
    if (World* w = GetWorld()) w->LoadSceneAsync(LevelData::Load()->GetLastSceneIndex());
}

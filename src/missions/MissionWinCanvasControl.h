#pragma once
// The mission screen of a mission scene. While the mission runs it counts the elapsed
// seconds, the shots and the kills, and colours the counters by how they compare with the
// mission's limits. When the mission's props report a win or a loss it stops the clock and
// shows the end panel: the stars and rewards on a win, the fail title on a loss; both offer
// a restart and the way home.
//
// "IsOpenMissionLevel" (preferences, 1 or 0) is 1 from the screen's creation until the player
// goes home (or the app starts again): the campaign's offers stay away meanwhile.
#include <memory>

#include "core/Singleton.h"
#include "missions/MissionData.h"
#include "missions/MissionGradient.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class MissionWinCanvasControl : public Singleton<MissionWinCanvasControl> {
public:
    // Scene data.
    bool _isOpenTimeText = true;
    platform::Ref<platform::Object> _panel;
    // The counters shown during play (optional): shown when the clock starts, hidden when the
    // mission ends.
    platform::Ref<platform::Object> _counters;
    platform::Ref<platform::Object> _completedTitle;
    platform::Ref<platform::Object> _failTitle;
    platform::Ref<platform::Object> _RWGroup;
    platform::Ref<platform::Object> _stars;  // slots; each slot's first child is the lit star
    platform::Ref<platform::Text> _timeText;
    platform::Ref<platform::Text> _timeTextInGame;
    platform::Ref<platform::Text> _killCountText;
    platform::Ref<platform::Text> _healthText;
    platform::Ref<platform::Text> _bulletCountText;
    platform::Ref<platform::Button> _home;
    platform::Ref<platform::Button> _restart;
    MissionGradient _gradientColor;

    std::shared_ptr<const MissionData> _missionData;
    int _time = 0;
    int _killCount = 0;
    float _health = 0.f;
    int _bulletCount = 0;
    bool _isCompleted = false;

    static bool IsOpenMissionLevel();
    static void SetIsOpenMissionLevel(bool open);

    void Awake() override;
    void OnDisable() override;

    void StartTimeControl();
    void OpenTimeUI();
    void CompletedLevel();
    void FailLevel();
    void SetHealth(float health);
    void Shoot();
    void Kill();
    void Restart();
    void GoHome();
    void OpenMissionLastLevel();
    void OpenLevel();

    // The mission being played.
    const MissionModel& Mission() const;
    // "{0:00}:{1:00}" of minutes and seconds.
    static std::string Clock(int seconds);
    // The gradient parameter of a count against its limit: 1 up to the limit, 0 at twice it.
    static float Scale(float value, int limit);

    static constexpr float kFailPanelDelay = 1.5f;

private:
    platform::Routine TimeControl();
    platform::Routine FailAfterDeath();
    void PlayerFailed();
    void HealthChanged();
    void LockButtons();
    void Colour(platform::Text* label, float t) const;
    platform::RoutineHandle clock_;
    bool ended_ = false;  // the end panel was opened (a win or a loss): the first one stands
};

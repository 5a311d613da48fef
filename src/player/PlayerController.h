#pragma once
// The character's hub. Its flags (dead, walking, in cover, the area offers cover, locks) are read
// by enemies, bosses, the HUD and tutorials; it starts the walk or the first fight when play
// begins, opens and closes combat with cover, area clearance and the win, and runs the intro
// timeline hooks.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class CombatMode;
class Door;
class PlayerHealth;
class PlayerMovement;

class PlayerController : public platform::Component {
public:
    // The character's controller (set at creation).
    static inline platform::Ref<PlayerController> instance;

    // Scene data.
    platform::Ref<platform::Object> CharacterTransform;  // where enemies aim and turn to
    platform::Ref<platform::Object> ThrowObjectRef;      // where thrown objects fly to
    bool firstCombat = false;    // the level begins in a fight, with no walk before it
    bool timelineStart = false;  // the level opens with an intro timeline

    // Found on the same object at creation. The health (PlayerHealth) is reached by its
    // registered name until it is built.
    platform::Ref<PlayerMovement> playerMovement;
    platform::Ref<PlayerHealth> playerHealth;
    platform::Ref<CombatMode> combatMode;

    // Set by others while the level runs.
    platform::Ref<Door> currentDoor;                    // the door of the last kick stop
    bool kickOpen = false;                              // the kick shows the leg
    platform::Ref<platform::Component> breakableCover;  // the level's breakable cover, if any
    bool isDeath = false;
    bool isWin = false;  // the level is won: combat stays closed
    bool isMoving = false;
    bool inCover = false;
    bool canCover = false;
    bool lockReload = false;
    bool lockCover = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void DamagePlayer(int damage);
    // The player died: OnPlayerDeath, OnFail and combat closed, unless the level is over.
    void Death();
    void OpenCombatMode();
    void CloseCombatMode();
    // Intro timeline: hides the start menu and the gun; its end brings them back and lets
    // play begin.
    void TimelineStart();
    void TimelineFinish();

    // Bus handlers.
    void GameStartEvent();
    void InCover();
    void OutCover();
    void Win();

    // Seconds after start at which the intro timeline's hook runs.
    static constexpr float kTimelineStartDelay = 0.1f;
};

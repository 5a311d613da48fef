#pragma once
// How an enemy learns that the player is there: its group wakes it when the player reaches
// the group's stop area (a boss wakes the enemies it summons).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class EnemyStats;

class EnemyDetecting : public platform::Component {
public:
    platform::Ref<platform::Object> player;  // the object tagged "Player", found at start-up
    platform::Ref<EnemyStats> enemyStats;
    bool isDetecting = false;

    void Awake() override;
    // Marks the detection and hands over to the controller (patrol stops, combat starts).
    // An enemy is detected once: later calls change nothing.
    void DetectPlayer();
};

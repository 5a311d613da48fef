#pragma once
// The configuration of one enemy. Every value is scene data; other parts of the game may
// overwrite fields at run time (a tutorial makes its enemies harmless, a boss's summoned
// enemies appear from nothing).
#include <string>

#include "enemies/CoverType.h"
#include "enemies/EnemyTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class EnemyStats : public platform::Component {
public:
    std::string enemyName;  // a label only
    EnemyTypes enemyType = EnemyTypes::Meele;
    // Appear-from-nothing: hidden until detection, then "ScaleUp" after yoktanVarEtDelay
    // seconds; approaches 0.5 s late and never patrols.
    bool yoktanVarEt = false;
    float yoktanVarEtDelay = 0.f;
    // Real-time wait before the first attack of any attack routine.
    float delayForFirstShoot = 0.f;
    // Attacks from where it stands instead of walking up; also rules out cover.
    bool stayInPlace = false;
    float health = 0.f;           // starting and maximum health
    float fireCoolDown = 0.f;     // least game time between two attacks
    int damage = 0;               // health points taken from the player per landed attack
    float attackRange = 0.f;      // distance from the player where an approach stops
    bool rotationFreeze = false;  // does not turn towards the cover before running to it
    bool canCover = false;
    CoverType coverType = CoverType::RightCover;
    platform::Ref<platform::Object> coverPose;  // where (and facing where) the cover fight is
    bool canPatrol = false;
    float speed = 0.f;  // walking speed in units per second; running to cover is speed + 1
    float waitTimeAtPoint = 1.f;    // pause at each patrol point
    float rotationDuration = 0.5f;  // turn towards the next patrol point
};

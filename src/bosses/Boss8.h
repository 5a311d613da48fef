#pragma once
// The eighth boss, in two phases. Armoured, it slams the ground in a steady rhythm; three
// armour plates cover its hit colliders and break after six hits each. With the third plate
// gone it walks forward and shakes the earth: a crack runs at the player and a moment later
// the blast lands. A blast breaks the player's breakable cover bit by bit while the player
// hides behind it, and costs 20 health otherwise.
#include "bosses/BossBehaviour.h"
#include "level/CrackControll.h"
#include "platform/audio/AudioSource.h"

class Boss8 : public BossBehaviour {
public:
    float fireCooldown = 2.f;
    platform::Ref<CrackControll> crackControll;
    platform::Ref<platform::Object> goPose;
    platform::Ref<platform::AudioSource> enemyAttackSound;
    platform::Ref<platform::AudioSource> source;  // the earthquake's rumble
    bool NoArmor = false;
    int armorCount = 0;

    void Awake() override;
    void StartFight() override;
    // Animation events: the armoured slam, and the earthquake of the second phase.
    void Attack();
    void EartQuakeAttack();
    // One armour plate broke.
    void ArmorBreak();

    static constexpr int kArmorPieces = 3;
    static constexpr int kBlastDamage = 20;
    static constexpr float kCrackRange = 25.f;
    static constexpr float kQuakeBlastDelay = 1.5f;
    static constexpr float kWalkSeconds = 4.f;

private:
    platform::Routine ArmouredRoutine();
    platform::Routine WalkAndQuake();
    platform::Routine BlastLater();
    void CoverBlast();
};

#pragma once
// A boss's health, health bar and name. Entering the boss stop plays a short introduction (a
// camera on the boss, the taunt, the bar coming up) and then raises BossFightStart, which the
// boss's own behaviour answers. Hits flash the boss; at 0 it dies once, winning the level or
// handing over to an ending cut-scene.
#include <string>
#include <vector>

#include "enemies/HitFlash.h"
#include "platform/anim/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class BossController : public platform::Component {
public:
    // Scene data.
    std::vector<platform::Ref<platform::Renderer>> hitEffectRenderers;
    platform::Ref<platform::Object> cameraForBoss;  // the introduction's view of the boss
    platform::Ref<platform::Object> bossHealthBar;  // shown from the taunt until death
    platform::Ref<platform::Object> music;          // the boss's own music
    float Health = 0.f;                             // its value at start-up is also the maximum
    platform::Ref<platform::Image> bossHealthImage;
    platform::Ref<platform::Text> bossNameText;
    std::string bossName;
    platform::Ref<platform::Animator> bossAnimator;
    bool isDeath = false;
    float tauntTime = 1.f;
    float timelineTime = 0.2f;  // death to the ending cut-scene
    bool haveTimeline = false;
    bool dontCloseMusic = false;
    platform::ActionList damageEvent;    // after every hit
    platform::ActionList timelineEvent;  // starts the ending cut-scene
    float maxHealth = 0.f;
    platform::Color hitColor{1.f, 100.f / 255.f, 100.f / 255.f, 1.f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bus handler (OnBossAreaEnter): the introduction.
    void OpenCinematicSequence();
    // Raises BossFightStart.
    void StartCombat();
    // The head flag changes nothing: a boss has no head-shot death.
    void Damage(float damage, bool headShotDamage);
    // `haveOwnAnim`: the boss plays its own fall (no "Death" trigger).
    void DeathEvent(bool haveOwnAnim);
    void OpenTimeline();

    // The animator the boss's behaviour drives (the bossAnimator, or one on the boss itself).
    platform::Animator* Anim() const { return bossAnimator.Get(); }
    void SetTrigger(const char* name) const;
    void SetBool(const char* name, bool value) const;

    static constexpr float kIntroOpening = 1.f;  // the camera on the boss before the taunt
    static constexpr float kIntroClosing = 1.f;  // the camera gone before the fight
    static constexpr float kFlashIn = 0.1f;
    static constexpr float kFlashOut = 0.2f;

private:
    platform::Routine CinematicSequence();
    platform::Routine OpenTimelineLater();
    void SetHealthBarFill();
    HitFlash flash_;
};

#pragma once
// The character's health pool. Hits take health away unless the player is in cover, dead or the
// level is over; the heart icon shows full, half or low, low health muffles the sound, once per
// level a low-health offer lets the player buy health back for gold, and at 0 the player dies.
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class PlayerController;

class PlayerHealth : public platform::Component {
public:
    // Current health. The worn outfit's health replaces it at level start and whenever a gun or
    // an outfit is selected; until then it holds the default outfit's 100 (scene data may set
    // another value).
    int playerHealth = kDefaultOutfitHealth;
    // Scene data: the low-health overlay, the three heart icons (one shows at a time), the
    // low-health offer panel and the heal effect.
    platform::Ref<platform::Object> lowHealth;
    platform::Ref<platform::Object> heartFull;
    platform::Ref<platform::Object> heartHalf;
    platform::Ref<platform::Object> heartLow;
    platform::Ref<platform::Object> heartWarningUI;
    platform::Ref<platform::Object> healVFX;
    // The offer was already made in this level.
    bool warning = false;

    // Opens the sound (no muffling) and reports the starting health to a mission screen.
    void Start() override;

    // One hit of `damage` points (enemies, bosses, fire, explosions).
    void GetDamage(int damage);
    // The heart is full again: overlay and low icons hidden, heal effect shown, sound open,
    // HealthRegenerate raised. The caller adds the health itself.
    void Regenerate();

    static constexpr int kDefaultOutfitHealth = 100;
    static constexpr int kOfferAtOrBelow = 20;  // the offer may come at this health or less (not 0)
    static constexpr int kOfferGold = 2000;     // the offer needs this much gold in the wallet
    static constexpr int kMuffledBelow = 36;    // low heart and muffled sound below this
    static constexpr int kHalfAtOrBelow = 50;   // half heart and overlay at this or less
    static constexpr int kFullAtOrAbove = 100;  // full heart at this or more
    static constexpr float kMuffledCutoffHz = 600.f;
    static constexpr float kOpenCutoffHz = platform::AudioMixer::kOpenCutoff;

private:
    // The character's controller: the one on this object, else the level's.
    PlayerController* Controller() const;
    bool DamageIgnored() const;
    bool OfferAffordable() const;
    void ShowHearts(bool full, bool half, bool low);
    static platform::AudioMixer* Mixer();
};

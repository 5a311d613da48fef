#pragma once
// A boss fight in a few lines: the combat arena's player, a GameManager with level music and
// a boss from its template (assets/templates/bosses/<Name>.json) with its health bar, music
// and animator handy.
#include <string>

#include "bosses/BossController.h"
#include "core/GameManager.h"
#include "platform/ui/Image.h"
#include "support/CombatArena.h"

namespace test {

struct BossFight {
    explicit BossFight(const std::string& boss, platform::vec3 at = {0, 0, 20});

    CombatArena a;
    GameManager* game = nullptr;
    platform::Object* levelMusic = nullptr;
    platform::Object* bossMusic = nullptr;
    platform::Object* bar = nullptr;
    platform::Image* fill = nullptr;
    platform::Object* root = nullptr;
    BossController* boss = nullptr;

    template <class T>
    T* Behaviour() const {
        return root->GetComponent<T>();
    }
    // The state the boss's animator is in.
    std::string State() const;
    // Steps until the fight has started (introduction over).
    void Introduce();
    void Step(float seconds) { a.w.Advance(seconds); }
};

}  // namespace test

#pragma once
// The sixth boss: throws twice, then calls down a blast that grows in four steps over the
// player's stop; out of cover the last step costs 20 health.
#include <vector>

#include "bosses/BossBehaviour.h"

class Boss6 : public BossBehaviour {
public:
    float attackCD = 3.f;
    std::vector<platform::Ref<platform::Object>> blastVFX;  // four steps of the blast

    void StartFight() override;

    static constexpr int kBlastDamage = 20;
    static constexpr float kBlastStep = 0.25f;

private:
    platform::Routine Cycle();
    void ShowBlast(size_t i, bool show) const;
};

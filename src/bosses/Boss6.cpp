/*
 * Repeats two throws and a blast that is drawn by switching on the blastVFX objects in turn.
 */
#include "bosses/Boss6.h"

#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(Boss6) {
    t.Base<BossBehaviour>();
    t.Field("attackCD", &Boss6::attackCD);
    t.Field("blastVFX", &Boss6::blastVFX);
}

void Boss6::StartFight() {
    StartRoutine(Cycle());
}

void Boss6::ShowBlast(size_t i, bool show) const {
    // A missing step is skipped without changing the blast's timing or damage.
    if (i < blastVFX.size())
        if (Object* o = blastVFX[i].Get()) o->SetActive(show);
}

Routine Boss6::Cycle() {
    while (true) {
        co_await Wait(2.f);
        Trigger("Attack");
        co_await Wait(attackCD);
        Trigger("Attack");
        co_await Wait(attackCD);
        Trigger("Order");
        if (Dead()) {
            co_await Wait(1.5f);
        } else {
            // The blast grows over the player's stop: a moment to get into cover.
            co_await Wait(1.25f);
            ShowBlast(0, true);
            co_await Wait(kBlastStep);
            ShowBlast(1, true);
            co_await Wait(kBlastStep);
            ShowBlast(2, true);
            co_await Wait(kBlastStep);
            ShowBlast(3, true);
            // Lands 2 s after "Order" (1.25 + 3 * 0.25). DamagePlayer checks for death again, so a
            // boss killed while the blast grows does no harm.
            DamagePlayer(kBlastDamage);
            co_await Wait(1.5f);
        }
        // Hides the steps on both paths, ready for the next round.
        for (size_t i = 0; i < blastVFX.size(); ++i) ShowBlast(i, false);
    }
}

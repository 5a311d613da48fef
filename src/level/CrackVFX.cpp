/*
 * Turns an animation event into a crack 20 steps long, opened as a main crack.
 */
#include "level/CrackVFX.h"

#include "level/CrackControll.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(CrackVFX) {
    t.Field("crack", &CrackVFX::crack);
    t.Op("BearAttack", &CrackVFX::BearAttack);
}

void CrackVFX::BearAttack() {
    if (CrackControll* c = crack.Get()) c->Open(kBearRange, false);
}

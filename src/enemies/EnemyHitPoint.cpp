#include "enemies/EnemyHitPoint.h"

#include "platform/scene/Registry.h"

RAILSHOT_ENUM(HitPointType, {{"Head", 0}, {"Body", 1}});

RAILSHOT_COMPONENT(EnemyHitPoint) {
    t.Field("hitPointType", &EnemyHitPoint::hitPointType);
}

// Member names of the enemy enumerations, for scene data ("enemyType": "Thrower").
#include "enemies/EnemyTypes.h"
#include "enemies/CoverType.h"
#include "enemies/HitPointType.h"
#include "platform/scene/Registry.h"

RAILSHOT_ENUM(EnemyTypes,
              {{"Meele", 0}, {"LongDistance", 1}, {"Thrower", 2}, {"Explode", 3}, {"Boss", 4}});
RAILSHOT_ENUM(HitPointType, {{"Head", 0}, {"Body", 1}});
RAILSHOT_ENUM(CoverType, {{"RightCover", 0}, {"LeftCover", 1}, {"BendCover", 2}, {"Normal", 3}});

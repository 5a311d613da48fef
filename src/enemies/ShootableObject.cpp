#include "enemies/ShootableObject.h"

#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(ShootableObject) {
    t.Field("shootEvent", &ShootableObject::shootEvent);
    t.Op("Shoot", &ShootableObject::Shoot);
}

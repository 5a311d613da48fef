/*
 * Exposes the isKinematic flag to component registration and, on Awake, logs a warning with the
 * object's path when the flag is off.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(Rigidbody2D) {
    t.Field("isKinematic", &Rigidbody2D::isKinematic);
}

void Rigidbody2D::Awake() {
    if (!isKinematic)
        Log::Warning("Rigidbody2D on " + GetObject()->Path() +
                     " is not kinematic: 2D bodies are not simulated and follow their transform");
}

}  // namespace platform

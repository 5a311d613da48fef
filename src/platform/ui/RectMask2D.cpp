/*
 * Registers the mask and, on waking, has its object's RectTransform look its UI parts up again.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/scene/Registry.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RAILSHOT_COMPONENT(RectMask2D) {}

void RectMask2D::Awake() {
    RectTransform::Require(GetObject())->InvalidateParts();
}

}  // namespace platform

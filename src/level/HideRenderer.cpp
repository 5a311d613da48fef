/*
 * Switches off the mesh renderer on its own object; the object itself stays active.
 */
#include "level/HideRenderer.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(HideRenderer) {}

void HideRenderer::Awake() {
    if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
}

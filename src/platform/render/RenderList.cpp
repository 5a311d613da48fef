/*
 * Gathers the components to draw by walking the object tree from each root. Collect empties the
 * lists, fills them through Walk, then sorts the cameras and looks up the active settings. The
 * lists hold plain pointers that own nothing, so they must not be used after their components are
 * destroyed.
 */
#include "platform/render/RenderList.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/World.h"

namespace platform {

void RenderList::Clear() {
    cameras.clear();
    meshes.clear();
    skinnedMeshes.clear();
    lines.clear();
    particles.clear();
    lights.clear();
    settings = nullptr;
}

void RenderList::Collect(const World& world) {
    Clear();
    for (const Object* root : world.Roots()) Walk(root);
    // Stable, so cameras of equal depth keep their hierarchy order and do not swap from frame to
    // frame.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    settings = RenderSettings::Active();
}

void RenderList::Walk(const Object* o) {
    // Returning here skips the whole subtree, not just this object.
    if (!o->ActiveInHierarchy() || o->IsDestroying()) return;
    for (const auto& c : o->Components()) {
        Component* comp = c.get();
        if (!comp->Enabled()) continue;
        if (auto* m = ComponentCast<MeshRenderer>(comp))
            meshes.push_back(m);
        else if (auto* s = ComponentCast<SkinnedMeshRenderer>(comp))
            skinnedMeshes.push_back(s);
        else if (auto* l = ComponentCast<LineRenderer>(comp)) {
            // A single point spans no segment, so there is nothing to draw.
            if (l->PositionCount() >= 2) lines.push_back(l);
        } else if (auto* p = ComponentCast<ParticleSystem>(comp)) {
            if (p->ParticleCount() > 0) particles.push_back(p);
        } else if (auto* li = ComponentCast<Light>(comp))
            lights.push_back(li);
        else if (auto* cam = ComponentCast<Camera>(comp))
            cameras.push_back(cam);
    }
    for (const Transform* child : o->transform().Children()) Walk(child->GetObject());
}

}  // namespace platform

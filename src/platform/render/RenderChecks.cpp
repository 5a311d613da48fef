// Content checks of what is drawn: mistakes that would otherwise only look wrong in play.
#include <set>
#include <string>

#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/World.h"

namespace platform {

RAILSHOT_SCENE_CHECK(RenderData, world, index, report) {
    // Shapes are found by name: a second shape of the same name could never be reached.
    for (SkinnedMeshRenderer* r : world.FindObjectsOfType<SkinnedMeshRenderer>(true)) {
        std::set<std::string> seen;
        for (const BlendShape& s : r->blendShapes)
            if (!seen.insert(s.name).second)
                report.Problem(r->GetObject(), "two blend shapes are named '" + s.name + "'");
    }
    for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>(true)) {
        if (p->maxParticles <= 0)
            report.Problem(p->GetObject(), "the particle system's maxParticles is not positive");
        if (p->startLifetime.min <= 0.f && p->startLifetime.max <= 0.f)
            report.Problem(p->GetObject(), "the particle system's startLifetime is not positive");
    }
    int settings = 0;
    for (RenderSettings* s : world.FindObjectsOfType<RenderSettings>())
        if (s->Enabled() && ++settings == 2)
            report.Problem(s->GetObject(), "a second RenderSettings (only the first is used)");
}

}  // namespace platform

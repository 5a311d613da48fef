/*
 * Looks up and sets blend shape weights and applies the shapes to points on the CPU. The overloads
 * taking a name resolve it to an index first. DeformPoint weighs each shape by its Mask at the
 * undeformed point and sums the results.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(SkinnedMeshRenderer) {
    t.Base<Renderer>();
    t.Field("mesh", &SkinnedMeshRenderer::mesh);
    t.Field("blendShapes", &SkinnedMeshRenderer::blendShapes);
}

float BlendShape::Mask(const vec3& v) const {
    float m = 1.f;
    for (int k = 0; k < 3; ++k) {
        // The distance beyond the box face on this axis, negative inside. The axes multiply: with
        // falloff 1, a point 0.25 outside on two axes gets 0.75 * 0.75 = 0.5625.
        const float outside = std::abs(v[k] - center[k]) - std::abs(size[k]) * 0.5f;
        if (outside <= 0.f) continue;
        // Testing for a falloff of zero first also keeps the division below from dividing by zero.
        if (falloff <= 0.f || outside >= falloff) return 0.f;
        m *= 1.f - outside / falloff;
    }
    return m;
}

namespace {
// GetBlendShapeName returns a reference, so a bad index needs a string that outlives the call.
const std::string kNoName;

void BadShape(const SkinnedMeshRenderer* r, const std::string& which) {
    Log::Warning("SkinnedMeshRenderer on '" + r->GetObject()->Path() + "': no blend shape " +
                 which);
}
}  // namespace

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    // The first match wins when names repeat.
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SkinnedMeshRenderer::GetBlendShapeName(int index) const {
    if (index < 0 || index >= BlendShapeCount()) return kNoName;
    return blendShapes[static_cast<size_t>(index)].name;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= BlendShapeCount()) {
        BadShape(this, std::to_string(index));
        return 0.f;
    }
    return blendShapes[static_cast<size_t>(index)].weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(std::string_view name) const {
    const int i = GetBlendShapeIndex(name);
    if (i < 0) {
        BadShape(this, "'" + std::string(name) + "'");
        return 0.f;
    }
    return blendShapes[static_cast<size_t>(i)].weight;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) {
        BadShape(this, std::to_string(index));
        return;
    }
    // A NaN would pass through std::clamp unchanged and spread into every point the shape touches.
    if (std::isnan(weight)) return;
    blendShapes[static_cast<size_t>(index)].weight = std::clamp(weight, 0.f, 100.f);
}

void SkinnedMeshRenderer::SetBlendShapeWeight(std::string_view name, float weight) {
    const int i = GetBlendShapeIndex(name);
    if (i < 0) {
        BadShape(this, "'" + std::string(name) + "'");
        return;
    }
    // Goes through the index overload so that the NaN test and the clamping apply here too.
    SetBlendShapeWeight(i, weight);
}

vec3 SkinnedMeshRenderer::DeformPoint(const vec3& v) const {
    vec3 out = v;
    for (const BlendShape& s : blendShapes) {
        if (s.weight <= 0.f) continue;
        const float m = s.Mask(v);
        if (m <= 0.f) continue;
        // Uses v and not out, so the order of the shapes does not change which region they act on.
        // With scale.x 0, centre 0, weight 50 and a full mask, x = 0.2 moves by 0.5 * -1 * 0.2 =
        // -0.1, halving the width.
        out += (s.weight * 0.01f * m) * (s.offset + (s.scale - 1.f) * (v - s.center));
    }
    return out;
}

void SkinnedMeshRenderer::DeformPoints(std::span<const vec3> in, std::vector<vec3>& out) const {
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = DeformPoint(in[i]);
}

}  // namespace platform

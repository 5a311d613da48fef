#pragma once
// A built-in mesh deformed by named blend shapes.
//
// A blend shape here is a deformation of a box-shaped region of the mesh, written in the
// mesh's object space (before the object's scale), so it works on whatever tessellation the
// window builds:
//     mask(v)  = 1 inside the box center ± size/2, falling linearly to 0 over `falloff`
//                beyond its faces (0 falloff: a hard edge)
//     delta(v) = offset + (scale - 1) * (v - center)        (component-wise)
//     v'       = v + sum over shapes of (weight / 100) * mask(v) * delta(v)
// Deltas add up from the undeformed vertex, as blend shapes do. DeformPoint() is that
// formula: the window runs each vertex of the primitive (PrimitiveMesh.h) through it
// before drawing (normals may be left as they are for the small deformations effects use).
//
// Example, a crack segment: a thin Box of 0.4 x 0.02 x 5 and five shapes, shape i covering
// z in [-2.5 + i, -1.5 + i] with scale [0, 1, 1]: at weight 100 that stretch of the crack is
// shut (zero width), at weight 0 it is open.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/PrimitiveType.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Record.h"

namespace platform {

struct BlendShape {
    std::string name;
    vec3 center{0.f};
    vec3 size{1.f};
    float falloff = 0.f;
    vec3 offset{0.f};
    vec3 scale{1.f};
    float weight = 0.f;  // 0 to 100

    static void Reflect(RecordBuilder<BlendShape>& r) {
        r.Field("name", &BlendShape::name)
            .Field("center", &BlendShape::center)
            .Field("size", &BlendShape::size)
            .Field("falloff", &BlendShape::falloff)
            .Field("offset", &BlendShape::offset)
            .Field("scale", &BlendShape::scale)
            .Field("weight", &BlendShape::weight);
    }
    // How much of this shape applies at object-space point v (0 to 1).
    float Mask(const vec3& v) const;
};

class SkinnedMeshRenderer : public Renderer {
public:
    PrimitiveType mesh = PrimitiveType::Box;
    std::vector<BlendShape> blendShapes;

    int BlendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    // -1 when no shape has that name.
    int GetBlendShapeIndex(std::string_view name) const;
    const std::string& GetBlendShapeName(int index) const;
    // Weights run from 0 to 100 (values outside are clamped). A bad index or name is
    // reported as a warning, reads 0 and changes nothing.
    float GetBlendShapeWeight(int index) const;
    float GetBlendShapeWeight(std::string_view name) const;
    void SetBlendShapeWeight(int index, float weight);
    void SetBlendShapeWeight(std::string_view name, float weight);

    // An object-space point of the mesh moved by the current weights (see above).
    vec3 DeformPoint(const vec3& v) const;
    // Every vertex at once (out is resized to match).
    void DeformPoints(std::span<const vec3> in, std::vector<vec3>& out) const;
};

}  // namespace platform

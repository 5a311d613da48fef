#pragma once
// The geometry of the built-in meshes (sizes in PrimitiveType.h), built once and shared,
// ready to upload: positions, normals, texture coordinates and triangle indices. Every
// triangle (a, b, c) is wound clockwise seen from outside, which in numbers means
// cross(b - a, c - a) points out of the surface (glFrontFace(GL_CW) with Camera.h's
// matrices). The Plane is a 10 x 10 grid and the round meshes have enough rings that
// blend shapes have vertices to move.
#include <cstdint>
#include <vector>

#include "platform/render/PrimitiveType.h"
#include "platform/scene/Math.h"

namespace platform {

struct MeshData {
    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<vec2> uvs;
    std::vector<uint32_t> indices;  // three per triangle
};

class PrimitiveMesh {
public:
    static const MeshData& Get(PrimitiveType type);
};

}  // namespace platform

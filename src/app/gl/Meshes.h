#pragma once
// The primitive meshes, generated once: box, sphere, capsule, cylinder, plane and quad, in the
// engine's sizes (box 1 m, sphere 1 m across, capsule and cylinder 2 m tall and 1 m across,
// plane 10 x 10 m facing +y, quad 1 x 1 m facing -z). Corners are shared (indexed
// triangles); the renderer shades every face flat for the low-poly look. Every triangle is
// wound counter-clockwise as seen from outside on screen.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/PrimitiveType.h"

namespace app {

enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, Quad, Count };

// The generated mesh of an engine primitive.
Shape ToShape(platform::PrimitiveType t);

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Triangle list (three vertices per face), world units, left-handed engine axes.
std::vector<MeshVertex> BuildShape(Shape shape);

// The same triangles with shared corners.
struct IndexedMesh {
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
};
IndexedMesh ShareCorners(const std::vector<MeshVertex>& triangles);

// A bounding radius of the shape in its own units (for culling and sorting).
float ShapeRadius(Shape shape);

}  // namespace app

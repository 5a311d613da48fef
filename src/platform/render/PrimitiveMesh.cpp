/*
 * Generates the vertices and triangles of the built-in meshes and hands out shared copies. Get
 * builds the whole set on its first call and then only indexes into it. The shape functions append
 * vertices with AddVertex and join them by index with AddQuad or AddTriangle. AddTriangle settles
 * the winding from the normals, so the shapes may list corners in either direction, but the
 * normals must point outwards.
 */
#include "platform/render/PrimitiveMesh.h"

#include <array>
#include <cmath>

namespace platform {
namespace {

constexpr int kSlices = 24;
constexpr int kStacks = 16;

uint32_t AddVertex(MeshData& m, const vec3& p, const vec3& n, const vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds a triangle wound so that it faces along its vertices' normals; slivers are dropped.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const vec3& pa = m.positions[a];
    const vec3 face = glm::cross(m.positions[b] - pa, m.positions[c] - pa);
    // The squared length of the cross product is tested, which needs no root. This drops the
    // collapsed half of each quad at the poles of a round mesh, where a whole ring falls on one
    // point.
    if (glm::dot(face, face) < 1e-14f) return;
    const vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    // A negative dot product means the order runs against the normals, and swapping two corners
    // reverses it. The Quad shows it: its corners give a face along +z while its normal is -z, so
    // b and c are exchanged.
    if (glm::dot(face, n) < 0.f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must go round the edge in order, since the split runs along the diagonal from a to
// c.
void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

MeshData Box() {
    MeshData m;
    const vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const vec3& n : normals) {
        // The cross product with the y axis would be zero for the top and bottom faces, so these
        // take x instead. For n = (1, 0, 0), u is (0, 0, -1) and v is (0, 1, 0). Faces share no
        // vertices, which keeps each normal flat and the edges hard.
        const vec3 u = std::abs(n.y) > 0.5f ? vec3(1, 0, 0) : glm::cross(vec3(0, 1, 0), n);
        const vec3 v = glm::cross(n, u);
        uint32_t q[4];
        const vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i)
            q[i] = AddVertex(m, n * 0.5f + u * (corners[i].x * 0.5f) + v * (corners[i].y * 0.5f), n,
                             (corners[i] + 1.f) * 0.5f);
        AddQuad(m, q[0], q[1], q[2], q[3]);
    }
    return m;
}

// A lattice of rings around y: ring r at angle theta from the top. `stretch` pushes the
// upper half up and the lower half down (the capsule's straight middle).
MeshData Round(float radius, float stretch) {
    MeshData m;
    const int stacks = stretch > 0.f ? kStacks + 1 : kStacks;
    for (int r = 0; r <= stacks; ++r) {
        // The capsule repeats the equator ring, once for each half.
        float theta;
        float shift = 0.f;
        if (stretch > 0.f) {
            const int half = kStacks / 2;
            // With 16 stacks, rings 8 and 9 both get k = 8, the equator, shifted up and down by
            // `stretch`. The quads between them form the straight wall, from y = 0.5 to -0.5 for
            // the capsule.
            const int k = r <= half ? r : r - 1;
            theta = math::kPi * static_cast<float>(k) / kStacks;
            shift = r <= half ? stretch : -stretch;
        } else {
            theta = math::kPi * static_cast<float>(r) / kStacks;
        }
        // The last column repeats the first one's positions with u = 1 instead of 0, so the
        // texture does not run backwards across the seam.
        for (int s = 0; s <= kSlices; ++s) {
            const float phi = 2.f * math::kPi * static_cast<float>(s) / kSlices;
            const vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                         std::sin(theta) * std::sin(phi));
            AddVertex(m, n * radius + vec3(0, shift, 0), n,
                      {static_cast<float>(s) / kSlices, 1.f - static_cast<float>(r) / stacks});
        }
    }
    const uint32_t row = kSlices + 1;
    for (int r = 0; r < stacks; ++r)
        for (int s = 0; s < kSlices; ++s) {
            // Each ring holds 25 vertices, so a + row is the vertex at the same angle on the next
            // ring down.
            const uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            AddQuad(m, a, a + 1, a + row + 1, a + row);
        }
    return m;
}

MeshData Cylinder() {
    MeshData m;
    for (int s = 0; s <= kSlices; ++s) {
        const float phi = 2.f * math::kPi * static_cast<float>(s) / kSlices;
        const vec3 n(std::cos(phi), 0, std::sin(phi));
        const float u = static_cast<float>(s) / kSlices;
        // Top and bottom vertices alternate: column s has its top at 2s and its bottom at 2s + 1.
        AddVertex(m, n * 0.5f + vec3(0, 1, 0), n, {u, 1});
        AddVertex(m, n * 0.5f + vec3(0, -1, 0), n, {u, 0});
    }
    for (int s = 0; s < kSlices; ++s) {
        const uint32_t a = static_cast<uint32_t>(s) * 2;
        AddQuad(m, a, a + 2, a + 3, a + 1);
    }
    // The caps get their own rim vertices, because their normals point along y while the wall's
    // point sideways.
    for (float y : {1.f, -1.f}) {
        const vec3 n(0, y, 0);
        // The half height is 1, so the normal doubles as the position of the centre.
        const uint32_t centre = AddVertex(m, n, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (int s = 0; s <= kSlices; ++s) {
            const float phi = 2.f * math::kPi * static_cast<float>(s) / kSlices;
            const vec2 c(std::cos(phi), std::sin(phi));
            AddVertex(m, vec3(c.x * 0.5f, y, c.y * 0.5f), n, c * 0.5f + 0.5f);
        }
        for (int s = 0; s < kSlices; ++s)
            AddTriangle(m, centre, first + static_cast<uint32_t>(s),
                        first + static_cast<uint32_t>(s) + 1);
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    constexpr int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const vec2 uv(static_cast<float>(x) / cells, static_cast<float>(z) / cells);
            AddVertex(m, vec3(uv.x * 10.f - 5.f, 0, uv.y * 10.f - 5.f), {0, 1, 0}, uv);
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row has 11 vertices, so the first cell joins 0, 1, 12 and 11.
            const uint32_t a = static_cast<uint32_t>(z * (cells + 1) + x);
            AddQuad(m, a, a + 1, a + cells + 2, a + cells + 1);
        }
    return m;
}

MeshData Quad() {
    MeshData m;
    const vec3 n(0, 0, -1);
    const uint32_t a = AddVertex(m, {-0.5f, -0.5f, 0}, n, {0, 0});
    const uint32_t b = AddVertex(m, {0.5f, -0.5f, 0}, n, {1, 0});
    const uint32_t c = AddVertex(m, {0.5f, 0.5f, 0}, n, {1, 1});
    const uint32_t d = AddVertex(m, {-0.5f, 0.5f, 0}, n, {0, 1});
    AddQuad(m, a, b, c, d);
    return m;
}

MeshData Build(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::Sphere:
            return Round(0.5f, 0.f);
        case PrimitiveType::Capsule:
            return Round(0.5f, 0.5f);
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
    }
    // Reached only by a value outside the enum.
    return Box();
}

}  // namespace

const MeshData& PrimitiveMesh::Get(PrimitiveType type) {
    // Initialised once, even when threads race to the first call, and kept for the rest of the
    // run, so callers may hold the reference. The enum values serve as array indices: a new type
    // needs the size, the loop and the range test below changed together.
    static const std::array<MeshData, 6> meshes = [] {
        std::array<MeshData, 6> all;
        for (int i = 0; i < 6; ++i)
            all[static_cast<size_t>(i)] = Build(static_cast<PrimitiveType>(i));
        return all;
    }();
    const int i = static_cast<int>(type);
    return meshes[static_cast<size_t>(i >= 0 && i < 6 ? i : 0)];
}

}  // namespace platform

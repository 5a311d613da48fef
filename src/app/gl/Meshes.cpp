/*
 * Builds the primitive shapes as flat-shaded triangle lists around the origin, with helpers to
 * index such a list, bound a shape and map platform primitive types. BuildShape picks a generator,
 * which feeds corners to a Builder: Face derives an outward normal from a point inside the solid,
 * and Tri fixes the winding, so generators may list corners in either direction. Each triangle has
 * its own three vertices because they carry its normal. Changing a generator's size means changing
 * ShapeRadius too.
 */
#include "app/gl/Meshes.h"

#include <cmath>
#include <map>
#include <tuple>

namespace app {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    std::vector<MeshVertex> v;
    // Adds one face with the outward normal `n`, wound so that it is front-facing on screen.
    // In the engine's left-handed axes a face seen counter-clockwise has cross(b-a, c-a)
    // pointing away from the viewer, so the cross product must point inwards.
    void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 n) {
        // For a=(0,0,0), b=(1,0,0), c=(1,0,1) the cross product is (0,-1,0); with n=(0,1,0) the
        // dot is -1 and the order stays. A swap of b and c flips the sign.
        if (glm::dot(glm::cross(b - a, c - a), n) > 0) std::swap(b, c);
        v.push_back({a, n});
        v.push_back({b, n});
        v.push_back({c, n});
    }
    // A flat face: its normal from the corners, oriented away from `inside`.
    void Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // The length is twice the triangle's area. A collapsed triangle has no direction to
        // normalise, so it is dropped rather than given a broken normal.
        if (len < 1e-9f) return;
        n /= len;
        // Comparing with the triangle's centre works for convex solids whose `inside` point is off
        // the face's plane.
        if (glm::dot(n, (a + b + c) / 3.f - inside) < 0) n = -n;
        Tri(a, b, c, n);
    }
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
        Face(a, b, c, inside);
        Face(a, c, d, inside);
    }
};

void Box(Builder& b) {
    const glm::vec3 o(0);
    // Each axis is held at -0.5, then 0.5, while the other two run round a square; for axis 1, u
    // is 2 and w is 0. Six quads make 36 vertices.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            glm::vec3 p[4];
            int u = (axis + 1) % 3, w = (axis + 2) % 3;
            float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, ws[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int i = 0; i < 4; ++i) {
                p[i][axis] = side;
                p[i][u] = us[i];
                p[i][w] = ws[i];
            }
            b.Quad(p[0], p[1], p[2], p[3], o);
        }
    }
}

// Icosphere of radius 0.5, subdivided once: 80 facets.
void Sphere(Builder& b) {
    // The golden ratio, which makes the twelve points below the corners of a regular icosahedron.
    const float t = (1.f + std::sqrt(5.f)) / 2.f;
    std::vector<glm::vec3> pts = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                  {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                  {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<glm::ivec3> tris = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                    {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                    {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                    {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (auto& p : pts) p = glm::normalize(p);
    for (int level = 0; level < 1; ++level) {
        std::map<std::pair<int, int>, int> mid;
        auto middle = [&](int i, int j) {
            // The smaller index goes first, so both triangles sharing an edge find the same
            // midpoint: 12 corners and 30 edges give 42 points.
            auto key = std::minmax(i, j);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            // Normalising pushes the midpoint out to the unit sphere; otherwise the new facets
            // would lie flat in the old ones.
            pts.push_back(glm::normalize(pts[i] + pts[j]));
            int idx = static_cast<int>(pts.size()) - 1;
            mid.emplace(key, idx);
            return idx;
        };
        std::vector<glm::ivec3> next;
        for (auto& f : tris) {
            int a = middle(f.x, f.y), c = middle(f.y, f.z), d = middle(f.z, f.x);
            next.push_back({f.x, a, d});
            next.push_back({f.y, c, a});
            next.push_back({f.z, d, c});
            next.push_back({a, c, d});
        }
        tris.swap(next);
    }
    for (auto& f : tris) b.Face(pts[f.x] * 0.5f, pts[f.y] * 0.5f, pts[f.z] * 0.5f, glm::vec3(0));
}

// A ring of `sides` points at height y with the given radius.
glm::vec3 RingPoint(int i, int sides, float radius, float y) {
    // `i` may equal `sides`, which closes the ring up to float rounding. Point 3 of 12 is a
    // quarter turn, about (0, y, radius).
    float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

void Cylinder(Builder& b) {
    const int sides = 12;
    for (int i = 0; i < sides; ++i) {
        glm::vec3 a0 = RingPoint(i, sides, 0.5f, -1.f), a1 = RingPoint(i + 1, sides, 0.5f, -1.f);
        glm::vec3 b0 = RingPoint(i, sides, 0.5f, 1.f), b1 = RingPoint(i + 1, sides, 0.5f, 1.f);
        // Each step adds a wall quad and one wedge of each end cap, 4 triangles, so 12 steps give
        // 144 vertices.
        b.Quad(a0, a1, b1, b0, glm::vec3(0));
        b.Face(glm::vec3(0, 1, 0), b0, b1, glm::vec3(0, 0, 0));
        b.Face(glm::vec3(0, -1, 0), a1, a0, glm::vec3(0, 0, 0));
    }
}

// Capsule: a 10-sided tube with faceted half-spheres, 2 m tall, radius 0.5.
void Capsule(Builder& b) {
    const int sides = 10, rings = 3;
    const float r = 0.5f, half = 0.5f;  // tube from -0.5 to 0.5, caps to +-1
    auto capPoint = [&](int i, int ring, float sign) {
        // Ring 0 is the tube's rim and ring 3 the pole. Ring 1 has phi at 30 degrees, so radius
        // 0.433 and height 0.75 on the upper cap.
        float phi = (kPi / 2.f) * static_cast<float>(ring) / static_cast<float>(rings);
        float rr = r * std::cos(phi), y = sign * (half + r * std::sin(phi));
        return RingPoint(i, sides, rr, y);
    };
    for (int i = 0; i < sides; ++i) {
        glm::vec3 a0 = RingPoint(i, sides, r, -half), a1 = RingPoint(i + 1, sides, r, -half);
        glm::vec3 b0 = RingPoint(i, sides, r, half), b1 = RingPoint(i + 1, sides, r, half);
        b.Quad(a0, a1, b1, b0, glm::vec3(0));
        for (float sign : {-1.f, 1.f}) {
            glm::vec3 centre(0, sign * half, 0);
            for (int ring = 0; ring < rings; ++ring) {
                glm::vec3 p0 = capPoint(i, ring, sign), p1 = capPoint(i + 1, ring, sign);
                glm::vec3 q0 = capPoint(i, ring + 1, sign), q1 = capPoint(i + 1, ring + 1, sign);
                // At the pole the radius shrinks to about zero, so q0 and q1 coincide and one
                // triangle closes the cap.
                if (ring + 1 == rings)
                    b.Face(p0, p1, q0, centre);
                else
                    b.Quad(p0, p1, q1, q0, centre);
            }
        }
    }
}

void Plane(Builder& b) {
    // Ten by ten cells, so per-vertex effects stay smooth over a large floor.
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z) {
            float x0 = static_cast<float>(x) - 5.f, z0 = static_cast<float>(z) - 5.f;
            glm::vec3 n(0, 1, 0);
            glm::vec3 a(x0, 0, z0), c(x0 + 1, 0, z0), d(x0 + 1, 0, z0 + 1), e(x0, 0, z0 + 1);
            // Tri gets the normal directly, since a flat sheet through the origin has no inside
            // for Face to turn away from.
            b.Tri(a, c, d, n);
            b.Tri(a, d, e, n);
        }
}

void QuadShape(Builder& b) {
    glm::vec3 n(0, 0, -1);
    glm::vec3 a(-0.5f, -0.5f, 0), c(0.5f, -0.5f, 0), d(0.5f, 0.5f, 0), e(-0.5f, 0.5f, 0);
    b.Tri(a, c, d, n);
    b.Tri(a, d, e, n);
}

}  // namespace

std::vector<MeshVertex> BuildShape(Shape shape) {
    Builder b;
    switch (shape) {
        case Shape::Box:
            Box(b);
            break;
        case Shape::Sphere:
            Sphere(b);
            break;
        case Shape::Capsule:
            Capsule(b);
            break;
        case Shape::Cylinder:
            Cylinder(b);
            break;
        case Shape::Plane:
            Plane(b);
            break;
        case Shape::Quad:
            QuadShape(b);
            break;
        case Shape::Count:
            break;
    }
    // A member of a local is not moved implicitly, so without std::move the vertices would be
    // copied.
    return std::move(b.v);
}

IndexedMesh ShareCorners(const std::vector<MeshVertex>& tris) {
    IndexedMesh m;
    std::map<std::tuple<long, long, long>, uint32_t> seen;
    m.indices.reserve(tris.size());
    for (const MeshVertex& v : tris) {
        // Positions are compared in steps of 0.00001, so corners that differ by rounding, such as
        // a ring's first and closing points, can merge. Normals are dropped but triangle order is
        // kept: a box's 36 vertices become 8 positions and 36 indices.
        auto key =
            std::make_tuple(std::lround(v.position.x * 1e5f), std::lround(v.position.y * 1e5f),
                            std::lround(v.position.z * 1e5f));
        auto it = seen.find(key);
        if (it == seen.end()) {
            it = seen.emplace(key, static_cast<uint32_t>(m.positions.size())).first;
            m.positions.push_back(v.position);
        }
        m.indices.push_back(it->second);
    }
    return m;
}

float ShapeRadius(Shape s) {
    // Distance from the origin to the farthest vertex of the unscaled shape, rounded up: box
    // sqrt(0.75) = 0.866, cylinder sqrt(1.25) = 1.118, plane sqrt(50) = 7.071. The capsule reaches
    // only 1 and shares the cylinder's looser bound.
    switch (s) {
        case Shape::Box:
            return 0.87f;
        case Shape::Sphere:
            return 0.5f;
        case Shape::Capsule:
        case Shape::Cylinder:
            return 1.12f;
        case Shape::Plane:
            return 7.08f;
        case Shape::Quad:
            return 0.71f;
        case Shape::Count:
            break;
    }
    return 1.f;
}

// Mapped case by case, so the two enums need not share their numbering; a value outside the list
// becomes a box.
Shape ToShape(platform::PrimitiveType t) {
    switch (t) {
        case platform::PrimitiveType::Box:
            return Shape::Box;
        case platform::PrimitiveType::Sphere:
            return Shape::Sphere;
        case platform::PrimitiveType::Capsule:
            return Shape::Capsule;
        case platform::PrimitiveType::Cylinder:
            return Shape::Cylinder;
        case platform::PrimitiveType::Plane:
            return Shape::Plane;
        case platform::PrimitiveType::Quad:
            return Shape::Quad;
    }
    return Shape::Box;
}

}  // namespace app

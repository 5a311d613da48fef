#pragma once

namespace platform {

// The built-in meshes, in object space, before the object's scale (the window builds them):
//   Box       1 x 1 x 1, centred on the origin
//   Sphere    diameter 1, centred
//   Capsule   height 2 along y, radius 0.5, centred
//   Cylinder  height 2 along y, diameter 1, centred
//   Plane     10 x 10 in the xz plane, facing +y
//   Quad      1 x 1 in the xy plane, facing -z (seen from a camera looking along +z)
// Front faces are wound clockwise as seen from outside (see Camera.h for GL).
enum class PrimitiveType { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4, Quad = 5 };

}  // namespace platform

#pragma once
// Everything a frame draws, gathered in one walk over the scene (the window calls
// Collect() once per frame; the lists keep their memory between frames). Only what is
// enabled and active in the hierarchy is listed, in hierarchy order.
#include <vector>

namespace platform {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class Object;
class ParticleSystem;
class RenderSettings;
class SkinnedMeshRenderer;
class World;

struct RenderList {
    std::vector<Camera*> cameras;  // in drawing order (increasing depth)
    std::vector<MeshRenderer*> meshes;
    std::vector<SkinnedMeshRenderer*> skinnedMeshes;
    std::vector<LineRenderer*> lines;        // with at least two points
    std::vector<ParticleSystem*> particles;  // with live particles
    std::vector<Light*> lights;
    RenderSettings* settings = nullptr;  // nullptr: the defaults

    void Collect(const World& world);
    void Clear();

private:
    void Walk(const Object* o);
};

}  // namespace platform

#pragma once
// The camera that the world is drawn from, and the conversions between the screen and the
// world that the game's aiming and UI need.
//
// Matrices for the renderer: ViewMatrix() takes engine world space (left-handed, +z forward)
// to camera space with the camera looking along +z; ProjectionMatrix() is a left-handed
// perspective that maps camera z in [near, far] to normalised depth [-1, 1]. OpenGL's
// normalised device space is itself left-handed (x right, y up, z into the screen), so
//     gl_Position = ProjectionMatrix() * ViewMatrix() * transform.LocalToWorldMatrix() * v
// needs no mirror: upload the three matrices as they are (GLM is column-major, as GL wants),
// keep glDepthFunc(GL_LESS) and a depth clear of 1. No mirror also means that a triangle
// keeps the winding it shows when looked at in engine space: with front faces wound
// clockwise as seen from outside (the left-handed convention the primitive meshes follow),
// set glFrontFace(GL_CW) and cull GL_BACK.
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

// What a camera does to the colour buffer before it draws (numbered as authoring tools
// number them).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    // The clear colour with SolidColor (the sky gradient of RenderSettings with Skybox).
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    int cullingMask = -1;  // layer mask of what this camera draws (-1: every layer)
    float depth = 0.f;     // cameras draw in increasing depth order

    // The enabled camera on an object tagged "MainCamera", else the first camera enabled;
    // nullptr when no camera is enabled.
    static Camera* Main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    // Width over height of the screen (platform::Screen).
    float Aspect() const;

    // A ray from the near plane through a screen point in pixels (origin bottom-left, y up).
    Ray ScreenPointToRay(const vec2& pixels) const;
    Ray ScreenPointToRay(const vec3& pixels) const { return ScreenPointToRay(vec2(pixels)); }
    // The same with viewport coordinates: (0, 0) bottom-left, (1, 1) top-right.
    Ray ViewportPointToRay(const vec2& viewport) const;
    // Pixels (origin bottom-left); z is the distance in front of the camera along its
    // forward axis (negative behind it, where x and y are mirrored).
    vec3 WorldToScreenPoint(const vec3& world) const;
    vec3 WorldToViewportPoint(const vec3& world) const;
    // The inverse: a screen point in pixels and a distance z in front of the camera.
    vec3 ScreenToWorldPoint(const vec3& screen) const;

    mat4 ViewMatrix() const;
    mat4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }
    mat4 ProjectionMatrix(float aspect) const;
    mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    vec3 ViewportToCameraDirection(const vec2& viewport) const;
};

}  // namespace platform

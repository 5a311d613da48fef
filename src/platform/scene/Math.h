#pragma once
// Math helpers on GLM in the game's conventions: left-handed, +y up, +z forward, +x right.
// Euler angles in degrees (x pitch, y yaw, z roll), applied z, then x, then y.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using vec2 = glm::vec2;
using vec3 = glm::vec3;
using vec4 = glm::vec4;
using quat = glm::quat;
using mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t);
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// A half-line in world space; direction is normalised by whoever builds it.
struct Ray {
    vec3 origin{0};
    vec3 direction{0, 0, 1};
    vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

inline constexpr vec3 kForward{0, 0, 1};
inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kRight{1, 0, 0};

quat Euler(const vec3& degrees);
inline quat Euler(float x, float y, float z) { return Euler(vec3(x, y, z)); }
// Angles in [0, 360), as the inverse of Euler().
vec3 ToEuler(const quat& q);
quat AngleAxis(float degrees, const vec3& axis);
// Rotation whose +z looks along forward with +y as close to up as possible.
quat LookRotation(const vec3& forward, const vec3& up = kUp);
quat RotateTowards(const quat& from, const quat& to, float maxDegrees);
float Angle(const quat& a, const quat& b);
// Angle in degrees between two directions, in [0, 180].
float Angle(const vec3& a, const vec3& b);
float SignedAngle(const vec3& from, const vec3& to, const vec3& axis);
quat FromToRotation(const vec3& from, const vec3& to);

float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
vec3 Lerp(const vec3& a, const vec3& b, float t);
float MoveTowards(float current, float target, float maxDelta);
vec3 MoveTowards(const vec3& current, const vec3& target, float maxDistance);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float deltaTime, float maxSpeed = INFINITY);
vec3 SmoothDamp(const vec3& current, const vec3& target, vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed = INFINITY);
// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
float RoundHalfEven(float v);
bool Approximately(float a, float b);
float Repeat(float t, float length);
float PingPong(float t, float length);
vec3 ProjectOnPlane(const vec3& v, const vec3& normal);
vec3 ClampMagnitude(const vec3& v, float maxLength);
vec3 SafeNormalize(const vec3& v);

}  // namespace math
}  // namespace platform

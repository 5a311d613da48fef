/*
 * Implements the rotation, angle, smoothing and vector helpers, taking and returning degrees while
 * working in radians inside. Several of them give degenerate input, such as a zero vector, its own
 * branch so that no division by zero follows. The scalar helpers build on each other: Repeat
 * carries PingPong and DeltaAngle, and DeltaAngle carries LerpAngle and MoveTowardsAngle. Nothing
 * is kept between calls; the velocity of SmoothDamp belongs to the caller, who passes it back each
 * step.
 */
#include "platform/scene/Math.h"

#include <algorithm>
#include <cfloat>

#include <glm/gtx/quaternion.hpp>

namespace platform {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace math {

quat AngleAxis(float degrees, const vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, SafeNormalize(axis));
}

// The rightmost factor acts first; ToEuler relies on this exact order when it takes the matrix
// apart.
quat Euler(const vec3& d) {
    return glm::angleAxis(d.y * kDeg2Rad, kUp) * glm::angleAxis(d.x * kDeg2Rad, kRight) *
           glm::angleAxis(d.z * kDeg2Rad, kForward);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // -0.00001 + 360 rounds to 360 itself, outside the half-open range, so values this close snap
    // to 0.
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}

vec3 ToEuler(const quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // With this order, row 1, column 2 holds -sin(x). The clamp stops rounding error from giving
    // asin an argument beyond 1, which would be NaN.
    const float sx = std::clamp(-R(1, 2), -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // At a pitch of 90 or -90 degrees yaw and roll turn about the same axis, so only their
        // combination can be recovered. Yaw takes all of it: Euler(90, 30, 10) reads back as (90,
        // 20, 0).
        z = 0.f;
        y = std::atan2(-R(2, 0), R(0, 0));
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

quat LookRotation(const vec3& forward, const vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return quat(1, 0, 0, 0);
    vec3 z = glm::normalize(forward);
    vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Forward is parallel to up: pick any right that is perpendicular.
        x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kForward, z);
    }
    x = glm::normalize(x);
    vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const quat& a, const quat& b) {
    // q and -q are the same rotation, hence the abs; the min keeps acos in its domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

quat RotateTowards(const quat& from, const quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle reports 0 for anything closer than about 0.16 degrees, so this both avoids dividing by
    // zero and finishes the turn exactly on the goal.
    if (angle == 0.f) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Angle(const vec3& a, const vec3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.f;
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.f, 1.f)) * kRad2Deg;
}

float SignedAngle(const vec3& from, const vec3& to, const vec3& axis) {
    float a = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    // About +y, turning from forward to right is +90 and from right to forward is -90.
    return s < 0 ? -a : a;
}

quat FromToRotation(const vec3& from, const vec3& to) {
    return glm::rotation(SafeNormalize(from), SafeNormalize(to));
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
vec3 Lerp(const vec3& a, const vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

vec3 MoveTowards(const vec3& current, const vec3& target, float maxDistance) {
    vec3 d = target - current;
    float len = glm::length(d);
    // The zero test matters when maxDistance is negative, where the first test would let a zero
    // length through to the division.
    if (len <= maxDistance || len == 0.f) return target;
    return current + d / len * maxDistance;
}

float Repeat(float t, float length) {
    // floor, unlike fmod, wraps negatives upwards: Repeat(-30, 360) is 330. The clamp absorbs
    // rounding at the ends.
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
    if (d > 180.f) d -= 360.f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Aims at current + d rather than target to go the short way, so results can leave [0, 360).
    return MoveTowards(current, current + d, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float deltaTime, float maxSpeed) {
    // A critically damped spring, as game engines have always done it.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x and stays between 0 and 1 for any positive x, so a long frame does not
    // blow up.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance chased is what limits the speed; the real goal stays in originalTo for
    // the overshoot test.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when output has reached or passed the goal, from either side. It then lands on the goal
    // and the velocity becomes 0.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.f ? (output - originalTo) / deltaTime : 0.f;
    }
    return output;
}

vec3 SmoothDamp(const vec3& current, const vec3& target, vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    vec3 change = current - target;
    vec3 originalTo = target;
    // Limits the length, not each axis, so the direction of travel is kept. An infinite maxSpeed
    // leaves the vector unchanged.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    vec3 t = current - change;
    vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    vec3 output = t + (change + temp) * exp;
    if (glm::dot(originalTo - current, output - originalTo) > 0.f) {
        output = originalTo;
        velocity = deltaTime > 0.f ? (output - originalTo) / deltaTime : vec3(0);
    }
    return output;
}

float RoundHalfEven(float v) { return std::nearbyint(v); }
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

bool Approximately(float a, float b) {
    // The tolerance grows with the values, about 0.001 at 1000, and has a floor near 1e-6 so that
    // numbers around zero can still match.
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_EPSILON * 8.f);
}

vec3 ProjectOnPlane(const vec3& v, const vec3& normal) {
    float sq = glm::dot(normal, normal);
    if (sq < FLT_EPSILON) return v;
    // Dividing by the squared length lets the normal have any length.
    return v - normal * glm::dot(v, normal) / sq;
}

vec3 ClampMagnitude(const vec3& v, float maxLength) {
    float sq = glm::dot(v, v);
    if (sq > maxLength * maxLength && sq > 0.f) return v / std::sqrt(sq) * maxLength;
    return v;
}

vec3 SafeNormalize(const vec3& v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : vec3(0);
}

}  // namespace math
}  // namespace platform

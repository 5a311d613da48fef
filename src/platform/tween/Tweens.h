#pragma once
// Making and controlling tweens. Every tween runs in the world's TweenSystem, once per frame
// in the update phase (after the components' updates, before routines resume), on game time
// unless SetRealtime() is asked for. Eases default to OutQuad (Tweens::SetDefaultEase).
//
//   Tweens::Rotate(character->transform(), pose->transform().EulerAngles(), 0.3f);
//   Tweens::Kill(character, false, TweenProperty::Rotation);   // stop its turns
//   co_await Tweens::WaitForCompletion(tween);
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Routine.h"
#include "platform/tween/CurvePath.h"
#include "platform/tween/Tween.h"

namespace platform {

class Transform;

enum class RotateMode : uint8_t {
    Fast = 0,           // the shortest way to the end orientation
    FastBeyond360 = 1,  // each Euler angle from its current value to the given one (may spin)
};

struct PathOptions {
    PathType type = PathType::CatmullRom;
    int subdivisions = 10;      // straight pieces per curve segment
    bool closed = false;        // also runs from the last point back to the first
    bool local = false;         // points are local positions (relative to the parent)
    bool orientToPath = false;  // turn the target to face its direction of travel
    vec3 up = math::kUp;
};

namespace Tweens {

// --- Transforms (the target is the transform's object)
Tween Move(Transform& t, const vec3& end, float duration);
Tween LocalMove(Transform& t, const vec3& end, float duration);
// To Euler angles in degrees, or to a rotation (always the shortest way).
Tween Rotate(Transform& t, const vec3& eulerDegrees, float duration,
             RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform& t, const quat& rotation, float duration);
Tween LocalRotate(Transform& t, const vec3& eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, const quat& rotation, float duration);
// Local scale.
Tween Scale(Transform& t, const vec3& end, float duration);
Tween Scale(Transform& t, float end, float duration);
// Moves to `end` in `jumps` hops that rise `jumpPower` above the straight line (power 0 is a
// straight move). The hop follows the ease.
Tween Jump(Transform& t, const vec3& end, float jumpPower, int jumps, float duration,
           bool local = false);
// Turns to face a world point (read when the tween starts). With `upright` the height
// difference is ignored so the target stays upright. A point at the target's own position
// leaves the rotation as it is.
Tween LookAt(Transform& t, const vec3& worldPoint, float duration, bool upright = false,
             const vec3& up = math::kUp);
// Along a curve from the target's position at start through `points`, at constant speed
// along the curve (the ease shapes progress along its length).
Tween Path(Transform& t, std::vector<vec3> points, float duration, PathOptions options = {});

// --- Any value through a getter and a setter (materials, images, labels, fill amounts).
// Supported types: float, vec2, vec3, vec4, Color and quat (quat turns the shortest way).
// The getter and setter are only called while `target` lives; pass the object or component
// they touch.
template <class T>
Tween To(TweenTarget target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
// Only the alpha of a colour; the colour's other channels are read back on every update.
Tween ToAlpha(TweenTarget target, std::function<Color()> getter, std::function<void(Color)> setter,
              float endAlpha, float duration);
// A number from `from` to `to`, handed to `onValue` on every update.
Tween Value(TweenTarget target, float from, float to, float duration,
            std::function<void(float)> onValue);

// --- Sequences (see Sequence in Tween.h)
Sequence NewSequence();

// --- Control
// Kills the tweens of a target (of the given kinds only), optionally completing them first.
// Returns how many were killed.
int Kill(TweenTarget target, bool complete = false, TweenProperty properties = TweenProperty::All);
int KillAll(bool complete = false);
int Pause(TweenTarget target);
int Play(TweenTarget target);
bool IsTweening(TweenTarget target, TweenProperty properties = TweenProperty::All);
size_t ActiveCount();
void SetDefaultEase(Ease ease);
Ease DefaultEase();

// Waits until the tween is no longer active (completed, killed, or its target destroyed).
struct TweenEnded {
    Tween tween;
    bool operator()() const { return !tween.IsActive(); }
};
detail::UntilAwaiter<TweenEnded> WaitForCompletion(Tween tween);

}  // namespace Tweens
}  // namespace platform

/*
 * Computes easing curves from a small set of "in" shapes. EaseValue settles the two ends first,
 * then picks a formula by ease; Out and InOut derive most of the other variants by mirroring an
 * "in" shape, so a change to one shape carries over to its whole family. The sine and bounce
 * families partly use direct formulas instead. Nothing is stored between calls.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Registry.h"

namespace platform {

// These names and numbers repeat the enumerators in the header, so a new ease has to be added in
// both places and in the switch of EaseValue.
RAILSHOT_ENUM(Ease,
              {{"Linear", 0},      {"InSine", 1},     {"OutSine", 2},     {"InOutSine", 3},
               {"InQuad", 4},      {"OutQuad", 5},    {"InOutQuad", 6},   {"InCubic", 7},
               {"OutCubic", 8},    {"InOutCubic", 9}, {"InQuart", 10},    {"OutQuart", 11},
               {"InOutQuart", 12}, {"InQuint", 13},   {"OutQuint", 14},   {"InOutQuint", 15},
               {"InExpo", 16},     {"OutExpo", 17},   {"InOutExpo", 18},  {"InCirc", 19},
               {"OutCirc", 20},    {"InOutCirc", 21}, {"InBack", 22},     {"OutBack", 23},
               {"InOutBack", 24},  {"InElastic", 25}, {"OutElastic", 26}, {"InOutElastic", 27},
               {"InBounce", 28},   {"OutBounce", 29}, {"InOutBounce", 30}});

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Four parabolas joined where each reaches 1, with low points at 0, 0.75, 0.9375 and 0.984375, so
// each dip is a quarter as deep as the one before. For t = 0.5 the second applies: 7.5625 *
// 0.04545^2 + 0.75 is about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// "In" curve f mirrored into an in-out curve.
template <class F>
float InOut(float t, F in) {
    // Both halves meet at 0.5 because in(1) is 1. With quad, t = 0.25 gives 0.125 and t = 0.75
    // gives 0.875.
    return t < 0.5f ? in(2.f * t) * 0.5f : 1.f - in(2.f - 2.f * t) * 0.5f;
}
// "In" curve f turned into an "out" curve.
template <class F>
float Out(float t, F in) {
    // Runs the curve backwards and upside down: quad at t = 0.25 gives 1 - 0.75^2 = 0.4375.
    return 1.f - in(1.f - t);
}

}  // namespace

float EaseValue(Ease ease, float t, float s) {
    if (!(t > 0.f)) return 0.f;  // also catches NaN
    // Returning the ends here makes them exact, whatever rounding the formulas below would add.
    if (t >= 1.f) return 1.f;
    auto sine = [](float x) { return 1.f - std::cos(x * kPi * 0.5f); };
    auto quad = [](float x) { return x * x; };
    auto cubic = [](float x) { return x * x * x; };
    auto quart = [](float x) { return x * x * x * x; };
    auto quint = [](float x) { return x * x * x * x * x; };
    // Starts near 2^-10 rather than 0, so the first step above 0 jumps by about 0.001.
    auto expo = [](float x) { return x <= 0.f ? 0.f : std::pow(2.f, 10.f * (x - 1.f)); };
    auto circ = [](float x) { return 1.f - std::sqrt(std::max(0.f, 1.f - x * x)); };
    // The only shape that uses s. It is negative while x < s / (s + 1), about 0.63 by default, and
    // reaches 1 at x = 1 for any s.
    auto back = [s](float x) { return x * x * ((s + 1.f) * x - s); };
    auto elastic = [](float x) {
        if (x <= 0.f) return 0.f;
        // InOut passes exactly 1 at t = 0.5, so the halves join without rounding error from the
        // sine.
        if (x >= 1.f) return 1.f;
        return -std::pow(2.f, 10.f * (x - 1.f)) * std::sin((x - 1.075f) * (2.f * kPi) / 0.3f);
    };
    // Here the "out" form is the base and "in" is derived from it, the reverse of the other
    // shapes.
    auto bounce = [](float x) { return 1.f - OutBounce(1.f - x); };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return sine(t);
        case Ease::OutSine:
            // Equals Out(t, sine), since cos((1 - t) * pi / 2) is sin(t * pi / 2).
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.f - std::cos(kPi * t));
        case Ease::InQuad:
            return quad(t);
        case Ease::OutQuad:
            return Out(t, quad);
        case Ease::InOutQuad:
            return InOut(t, quad);
        case Ease::InCubic:
            return cubic(t);
        case Ease::OutCubic:
            return Out(t, cubic);
        case Ease::InOutCubic:
            return InOut(t, cubic);
        case Ease::InQuart:
            return quart(t);
        case Ease::OutQuart:
            return Out(t, quart);
        case Ease::InOutQuart:
            return InOut(t, quart);
        case Ease::InQuint:
            return quint(t);
        case Ease::OutQuint:
            return Out(t, quint);
        case Ease::InOutQuint:
            return InOut(t, quint);
        case Ease::InExpo:
            return expo(t);
        case Ease::OutExpo:
            return Out(t, expo);
        case Ease::InOutExpo:
            return InOut(t, expo);
        case Ease::InCirc:
            return circ(t);
        case Ease::OutCirc:
            return Out(t, circ);
        case Ease::InOutCirc:
            return InOut(t, circ);
        case Ease::InBack:
            return back(t);
        case Ease::OutBack:
            return Out(t, back);
        case Ease::InOutBack:
            return InOut(t, back);
        case Ease::InElastic:
            return elastic(t);
        case Ease::OutElastic:
            return Out(t, elastic);
        case Ease::InOutElastic:
            return InOut(t, elastic);
        case Ease::InBounce:
            return bounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, bounce);
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it eases
    // linearly.
    return t;
}

// Looks the name up in the table registered above, keyed by the enum's type and number.
std::string EaseName(Ease ease) {
    return EnumRegistry::NameOf(typeid(Ease), static_cast<int>(ease));
}

}  // namespace platform

/*
 * Checks the easing curves as pure functions from progress to value, with no world or frame loop.
 * One table lists each curve with its expected midpoint and whether it may go backwards, and the
 * first two tests walk that table, so a curve added there is covered by both. The last test looks
 * at the overshoot argument of the Back family on its own.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using platform::Ease;
using platform::EaseName;
using platform::EaseValue;

namespace {

struct EaseCase {
    Ease ease;
    // An Out curve is its In curve turned round, so the two halves add up to 1: InQuad gives 0.5 *
    // 0.5 = 0.25 and OutQuad 0.75. InOut curves meet in the middle at 0.5.
    float half;      // value at 0.5
    bool monotonic;  // never goes back (Back, Elastic and Bounce do)
};

const EaseCase kEases[] = {
    {Ease::Linear, 0.5f, true},           {Ease::InSine, 0.2928932f, true},
    {Ease::OutSine, 0.7071068f, true},    {Ease::InOutSine, 0.5f, true},
    {Ease::InQuad, 0.25f, true},          {Ease::OutQuad, 0.75f, true},
    {Ease::InOutQuad, 0.5f, true},        {Ease::InCubic, 0.125f, true},
    {Ease::OutCubic, 0.875f, true},       {Ease::InOutCubic, 0.5f, true},
    {Ease::InQuart, 0.0625f, true},       {Ease::OutQuart, 0.9375f, true},
    {Ease::InOutQuart, 0.5f, true},       {Ease::InQuint, 0.03125f, true},
    {Ease::OutQuint, 0.96875f, true},     {Ease::InOutQuint, 0.5f, true},
    {Ease::InExpo, 0.03125f, true},       {Ease::OutExpo, 0.96875f, true},
    {Ease::InOutExpo, 0.5f, true},        {Ease::InCirc, 0.1339746f, true},
    {Ease::OutCirc, 0.8660254f, true},    {Ease::InOutCirc, 0.5f, true},
    {Ease::InBack, -0.0876975f, false},   {Ease::OutBack, 1.0876975f, false},
    {Ease::InOutBack, 0.5f, false},       {Ease::InElastic, -0.015625f, false},
    {Ease::OutElastic, 1.015625f, false}, {Ease::InOutElastic, 0.5f, false},
    {Ease::InBounce, 0.234375f, false},   {Ease::OutBounce, 0.765625f, false},
    {Ease::InOutBounce, 0.5f, false},
};

TEST(Ease, EveryCurveStartsAtZeroPassesItsMidpointAndEndsAtOne) {
    for (const EaseCase& c : kEases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.f), 0.f);
        // The table holds rounded decimals, hence a tolerance here, while the ends must match to
        // float precision.
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.f), 1.f);
        // Outside [0, 1] the progress is clamped.
        EXPECT_FLOAT_EQ(EaseValue(c.ease, -0.5f), 0.f);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 2.f), 1.f);
    }
}

TEST(Ease, MonotonicCurvesNeverGoBackAndNoCurveJumps) {
    for (const EaseCase& c : kEases) {
        SCOPED_TRACE(EaseName(c.ease));
        float prev = EaseValue(c.ease, 0.f);
        for (int i = 1; i <= 1000; ++i) {
            const float v = EaseValue(c.ease, i / 1000.f);
            if (c.monotonic) {
                // The slack of 1e-6 absorbs rounding between neighbouring samples on flat
                // stretches.
                EXPECT_GE(v, prev - 1e-6f) << "at " << i / 1000.f;
            }
            // Continuous: no step larger than the steepest curve allows (Circ, whose slope
            // is unbounded at its ends, about 45/1000).
            EXPECT_LT(std::abs(v - prev), 0.05f) << "at " << i / 1000.f;
            prev = v;
        }
    }
}

TEST(Ease, OutBackOvershootsByTheGivenAmount) {
    // The default overshoot peaks about 10 % past the end; no overshoot is a plain cubic.
    float peak = 0.f;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 1000.f));
    EXPECT_NEAR(peak, 1.1f, 0.002f);
    // With the third argument at 0 both sides give 1 - 0.5^3 = 0.875.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutBack, 0.5f, 0.f), EaseValue(Ease::OutCubic, 0.5f));
}

}  // namespace

/*
 * Advances the shared game clocks once a frame and switches the delta time to the fixed step and
 * back around each physics step.
 */
#include "platform/scene/Time.h"

#include <algorithm>

namespace platform {

void Time::BeginFrame(float unscaledDt) {
    unscaledDt = std::max(0.f, unscaledDt);
    s_unscaledDeltaTime = unscaledDt;
    // The cap comes before the scale: 0.5 s at scale 2 gives about 0.67 s, not 1.
    s_frameDeltaTime = std::min(unscaledDt, kMaxDeltaTime) * s_timeScale;
    s_deltaTime = s_frameDeltaTime;
    s_gameTime += s_frameDeltaTime;
    s_realTime += unscaledDt;
    ++s_frameCount;
}

void Time::BeginFixedStep() {
    s_inFixedStep = true;
    s_deltaTime = s_fixedDeltaTime;
}

void Time::EndFixedStep() {
    s_inFixedStep = false;
    s_deltaTime = s_frameDeltaTime;
}

void Time::Reset() {
    s_deltaTime = s_frameDeltaTime = s_unscaledDeltaTime = 0.f;
    s_timeScale = 1.f;
    s_gameTime = s_realTime = 0.0;
    s_frameCount = 0;
    s_fixedDeltaTime = 0.02f;
    s_targetFrameRate = 60;
    s_inFixedStep = false;
}

}  // namespace platform

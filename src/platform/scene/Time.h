#pragma once
#include <cstdint>

namespace platform {

// The clocks of the running game. Frame time is scaled by the time scale and capped at
// 1/3 s; the physics step is 0.02 s of game time. Headless runs advance by a fixed step.
class Time {
public:
    static float DeltaTime() { return s_deltaTime; }
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.f ? 0.f : scale; }
    // Game seconds since start (stands still at time scale 0).
    static double GameTime() { return s_gameTime; }
    // Unscaled seconds since start.
    static double RealTime() { return s_realTime; }
    static float time() { return static_cast<float>(s_gameTime); }
    static float unscaledTime() { return static_cast<float>(s_realTime); }
    static int64_t FrameCount() { return s_frameCount; }
    static float FixedDeltaTime() { return s_fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { s_fixedDeltaTime = dt; }
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    // True while the physics step runs (DeltaTime() then reads the fixed step).
    static bool InFixedStep() { return s_inFixedStep; }

    static constexpr float kMaxDeltaTime = 1.f / 3.f;

    // Driven by the world's frame loop.
    static void BeginFrame(float unscaledDt);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();

private:
    static inline float s_deltaTime = 0.f;
    static inline float s_frameDeltaTime = 0.f;
    static inline float s_unscaledDeltaTime = 0.f;
    static inline float s_timeScale = 1.f;
    static inline double s_gameTime = 0.0;
    static inline double s_realTime = 0.0;
    static inline int64_t s_frameCount = 0;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline int s_targetFrameRate = 60;
    static inline bool s_inFixedStep = false;
};

}  // namespace platform

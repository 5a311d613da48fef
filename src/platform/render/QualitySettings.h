#pragma once
// The graphics quality presets: what the renderer spends on a frame. Preset 0 is low (for
// weak phones: the world at 60 % of the screen's resolution under a sharp UI, no
// anti-aliasing, no fog, no blob shadows, half the particles), preset 1 high (everything).
// The game picks one (the settings panel); the renderer reads the current one each frame.
namespace platform {

struct QualityPreset {
    const char* name;
    bool fog;                // scene fog (without it the far world is drawn plain)
    bool shadows;            // the soft blob shadows under characters and props
    float particleFraction;  // the share of live particles drawn
    float resolutionScale;   // the world is drawn at this share of the screen's pixels
    bool antiAliasing;       // multisampled edges
};

class QualitySettings {
public:
    static constexpr int kLow = 0;
    static constexpr int kHigh = 1;
    static constexpr int kCount = 2;

    // Clamped to the presets; a new level takes effect from the next frame drawn.
    static void SetQualityLevel(int level);
    static int GetQualityLevel();
    static const QualityPreset& Current();
    static const QualityPreset& Preset(int level);
};

}  // namespace platform

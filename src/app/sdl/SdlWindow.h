#pragma once
// The desktop window backend: an SDL2 window with an OpenGL 3.3 core context, the mouse as
// pointer (or finger 0), the SDL audio device, and the renderer that draws the world and
// its UI. Created through app::CreateWindowBackend(); the header keeps SDL and GL out so
// the render benchmark can drive it directly.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Backend.h"
#include "app/gl/FrameData.h"

struct SDL_Window;

namespace platform {
class AudioSystem;
}

namespace app {

class SdlWindow final : public WindowBackend {
public:
    SdlWindow();
    ~SdlWindow() override;

    bool Open(const WindowOptions& options, std::string* error) override;
    bool PumpEvents() override;
    void RenderFrame(platform::World& world) override;
    bool SaveScreenshot(const std::string& path, std::string* error) override;
    float WaitForNextFrame() override;

    // Draws prepared frame data (what RenderFrame gathers from the world) and presents it.
    // The frame must stay alive until the next frame: screenshots draw it again.
    void RenderFrameData(const FrameData& frame);
    // Waits for the GPU to finish the frame (benchmarks).
    void Finish();
    int DrawableWidth() const { return drawableW_; }
    int DrawableHeight() const { return drawableH_; }
    bool AudioOpen() const;
    // Shader variants built so far, and the time spent making the shaders ready before the
    // frames that need them (tests and benchmarks).
    int ShaderVariantsBuilt() const;
    double ShaderWarmupMilliseconds() const;
    // The world that the sound comes from is going away: stop pulling from it.
    void WorldGone(const struct OutputLink* link);

private:
    struct Gpu;
    // The kinds of framebuffer a frame is drawn into (the driver readies its shaders for
    // each: they depend on the target's format and samples).
    enum DrawTarget { kScreenTarget, kMultisampledTarget, kScreenshotTarget, kWorldTarget };
    void Draw(const FrameData& frame, DrawTarget target);
    void UpdateSize();
    void ToggleFullscreen();
    void PointerEvent(int type, int x, int y);
    void ConnectAudio(platform::World& world);
    void DisconnectAudio(bool detach);
    // Frames are paced by the display's refresh (the swap waits for it) when it matches the
    // target frame rate, else by sleeping until each frame's deadline; never by spinning.
    void ChoosePacing(int fps);
    static constexpr int kVsyncCheckFrames = 30;

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Gpu> gpu_;
    FrameData frame_;
    int drawableW_ = 0, drawableH_ = 0, windowW_ = 0, windowH_ = 0;
    bool pointerHeld_ = false;
    const FrameData* lastDrawn_ = nullptr;
    platform::AudioSystem* audioSource_ = nullptr;
    platform::World* audioWorld_ = nullptr;
    struct OutputLink* link_ = nullptr;
    uint64_t lastFrame_ = 0, nextDeadline_ = 0;
    int pacedFps_ = -1;
    bool vsync_ = false;
    int vsyncCheckFrames_ = 0;
    uint64_t vsyncCheckStart_ = 0;
};

}  // namespace app

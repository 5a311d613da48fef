#pragma once
// The browser backend: the page's canvas with a WebGL 2 context, touch (every finger),
// mouse and keys through Emscripten's HTML5 API, the page's visibility (hidden: the game
// stands still and the sound stops), the sound through WebAudio, the preferences copied to
// the browser's storage after every save, and frames run from the browser's animation
// frames. Created through app::CreateWindowBackend() in the browser build.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/Backend.h"
#include "app/gl/FrameData.h"

namespace platform {
class World;
}

namespace app {

class WebWindow final : public WindowBackend {
public:
    WebWindow();
    ~WebWindow() override;

    bool Open(const WindowOptions& options, std::string* error) override;
    bool PumpEvents() override;
    void RenderFrame(platform::World& world) override;
    bool SaveScreenshot(const std::string& path, std::string* error) override;
    float WaitForNextFrame() override;
    int RunFrames(const std::function<bool()>& frame, const std::function<int()>& done) override;

    // Events from the page (Emscripten's callbacks). Positions are CSS pixels from the
    // canvas' top-left corner.
    void Finger(int type, long identifier, double x,
                double y);                     // type: 0 move, 1 down, 2 up, 3 cancel
    void Mouse(int type, double x, double y);  // type: 0 move, 1 down, 2 up
    void Visibility(bool hidden);
    void PageClosing();
    void SizeChanged() { sizeDirty_ = true; }
    // Lets go of every finger and the mouse button (focus or sight lost).
    void ReleaseEverything();

private:
    struct Gpu;
    static void Tick(void* self);
    void UpdateSize();
    glm::vec2 ToPixels(double x, double y) const;
    int FreeFinger() const;

    WindowOptions options_;
    intptr_t context_ = 0;
    std::unique_ptr<Gpu> gpu_;
    FrameData frame_;
    platform::World* world_ = nullptr;
    int drawableW_ = 1, drawableH_ = 1;
    double cssW_ = 1, cssH_ = 1;
    bool sizeDirty_ = true;
    bool hidden_ = false;
    bool restartClock_ = true;
    double lastFrameMs_ = 0;
    bool mouseHeld_ = false;
    int mouseFinger_ = -1;
    std::unordered_map<long, int> fingers_;  // the browser's touch identifiers -> finger ids
    std::function<bool()> frame_fn_;
    std::function<int()> done_fn_;
};

}  // namespace app

#pragma once
// The window backend as the runner sees it: the SDL2 + OpenGL window (src/app/sdl/) or the
// browser page (src/app/web/), both drawing with the GL renderer of src/app/gl/. Only those
// folders see SDL, Emscripten or GL; game code never includes this.
#include <functional>
#include <memory>
#include <string>

namespace platform {
class World;
}

namespace app {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool touch = false;  // the mouse drives finger 0 instead of the pointer
    bool fullscreen = false;
    std::string title = "Railshot";
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // Opens the window and the audio output. False with a one-line reason (no display...).
    virtual bool Open(const WindowOptions& options, std::string* error) = 0;
    // Feeds this frame's window events to platform::Input and platform::Screen.
    // Returns false when the window was closed.
    virtual bool PumpEvents() = 0;
    // Draws the world's render data and UI, then presents the frame.
    virtual void RenderFrame(platform::World& world) = 0;
    // Saves the last drawn frame as a PNG.
    virtual bool SaveScreenshot(const std::string& path, std::string* error) = 0;
    // Waits so that frames follow the engine's target frame rate; returns the seconds that
    // passed since the previous call (the frame's unscaled time).
    virtual float WaitForNextFrame() = 0;
    // Runs `frame` once a frame until it returns false, then returns what `done` returns.
    // A desktop window loops here; the browser runs `frame` from its animation frames and
    // never returns to the caller (the page lives on; the caller's locals stay valid).
    virtual int RunFrames(const std::function<bool()>& frame, const std::function<int()>& done) {
        while (frame()) {
        }
        return done();
    }
};

// nullptr when the program was built without a window backend.
std::unique_ptr<WindowBackend> CreateWindowBackend();
// Opens web addresses with the desktop's browser (nullptr without a window backend).
std::function<bool(const std::string& url)> DesktopUrlOpener();
// A short rumble on the haptic device of the window (SDL) or the phone (browser);
// nullptr without a window backend.
std::function<bool(float strength, int milliseconds)> DesktopHaptics();

}  // namespace app

/*
 * Shows the game in an SDL window with OpenGL, passes mouse and key input on, links the world's
 * sound to the sound card and paces the frames. Open must succeed first; a frame is then split
 * into PumpEvents, RenderFrame and WaitForNextFrame, which returns the seconds since its previous
 * call. RenderFrame gathers the world into frame_, Draw paints it into whichever framebuffer is
 * bound, and RenderFrameData presents it. Sound is pulled on SDL's audio thread, so the source is
 * unhooked before the world or the window goes away.
 */
#include "app/sdl/SdlWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "app/gl/Fonts.h"
#include "app/gl/Gl.h"
#include "app/gl/SceneRenderer.h"
#include "app/gl/ShaderWarmup.h"
#include "app/gl/UiRenderer.h"
#include "app/gl/WorldGather.h"
#include "app/sdl/AudioOutput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace app {

namespace {

// Open fails when the fonts cannot be loaded from here.
const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";

// The frame is drawn off screen (optionally multisampled), so it can be read back for a
// screenshot after it was presented.
class FrameTarget {
public:
    // Deletes GL objects, so the context must still be current.
    ~FrameTarget() { Release(); }
    // Returns at once while size and sample count are unchanged, so it can be called every frame.
    // A rebuild leaves framebuffer 0 bound, so the caller has to bind its target again. After a
    // failure all names are 0 and the next call tries afresh.
    bool Resize(int w, int h, int samples, std::string* error) {
        if (w == width_ && h == height_ && samples == samples_ && fbo_) return true;
        Release();
        width_ = w;
        height_ = h;
        samples_ = samples;
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // glReadPixels cannot read a multisampled framebuffer, so a second, single-sampled one of
        // the same size and format takes the resolved colours. It has no depth buffer because
        // Resolve copies colour only.
        if (ok && samples > 1) {
            glGenFramebuffers(1, &resolveFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
            glGenRenderbuffers(1, &resolveColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      resolveColor_);
            ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            if (error)
                *error = "cannot create the " + std::to_string(w) + "x" + std::to_string(h) +
                         " frame buffer";
            Release();
        }
        return ok;
    }
    void BindForDrawing() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    // Resolves the samples; afterwards ReadFbo() holds the finished frame.
    void Resolve() const {
        // Without multisampling fbo_ already holds the finished frame, and ReadFbo() returns it.
        if (!resolveFbo_) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    GLuint ReadFbo() const { return resolveFbo_ ? resolveFbo_ : fbo_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Valid() const { return fbo_ != 0; }

private:
    // Also works on an empty or half-built target, since GL ignores name 0 in the delete calls. A
    // zero fbo_ makes the next Resize rebuild even at the old size.
    void Release() {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
        GLuint rbs[] = {color_, depth_, resolveColor_};
        glDeleteRenderbuffers(3, rbs);
        fbo_ = resolveFbo_ = color_ = depth_ = resolveColor_ = 0;
        width_ = height_ = 0;
    }
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

// Anti-aliasing samples for frames on screen: 4 on a graphics card; none on a software
// renderer, where every sample costs CPU time (screenshots are always anti-aliased).
// RAILSHOT_MSAA=N overrides.
int ScreenSamples() {
    // Text that is not a number reads as 0 and so gives 1 sample; 4 stays 4 and 16 is cut to 8.
    if (const char* s = std::getenv("RAILSHOT_MSAA")) {
        int n = std::atoi(s);
        return n <= 1 ? 1 : std::min(n, 8);
    }
    // Needs a current context. A missing renderer name counts as a graphics card and gives 4.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string r = renderer ? renderer : "";
    const bool software = r.find("llvmpipe") != std::string::npos ||
                          r.find("softpipe") != std::string::npos ||
                          r.find("SWR") != std::string::npos;
    return software ? 1 : 4;
}

// Whether a sound card or a sound server is there at all. Without one the audio libraries
// print pages of complaints on the way to failing, so the device is not even tried.
bool SoundDevicePresent() {
    // Sound chosen through these variables may leave no trace in the paths below, for instance a
    // sound server on another machine.
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    // With an error code, exists() answers false on a failed lookup instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string dir = run;
        if (std::filesystem::exists(dir + "/pulse/native", ec) ||
            std::filesystem::exists(dir + "/pipewire-0", ec))
            return true;
    }
    return false;
}

}  // namespace

// Lives in the world that feeds the sound card: when that world is destroyed first, the
// window stops pulling sound from it.
struct OutputLink : platform::WorldSystem {
    // Null once the window has let go of this world, so that destroying the world later does not
    // call into a window that is gone.
    SdlWindow* owner = nullptr;
    ~OutputLink() override {
        if (owner) owner->WorldGone(this);
    }
};

// Kept out of the header so that it needs no GL types. gpu_ is set only after the context is
// current, and methods such as RenderFrame and SaveScreenshot return early while it is null.
struct SdlWindow::Gpu {
    SceneRenderer scene;
    UiRenderer ui;
    Fonts fonts;
    FrameTarget target;      // frames on screen, when multisampled
    FrameTarget screenshot;  // screenshots, always multisampled
    FrameTarget world;       // the world at the quality preset's lower resolution
    ShaderWarmup warmup;
    AudioOutput audio;
    // 1 means frames are drawn straight to the screen; RenderFrameData also falls back to it when
    // the multisampled target cannot be made.
    int samples = 1;
};

std::unique_ptr<WindowBackend> CreateWindowBackend() {
    return std::make_unique<SdlWindow>();
}

// Defined here because unique_ptr<Gpu> needs the complete Gpu type, which the header only
// declares.
SdlWindow::SdlWindow() = default;

// The order matters: the source is unhooked while the world's audio system can still be told, the
// device is closed so no callback runs, then GL objects, context, window and SDL's video go, each
// before what it depends on.
SdlWindow::~SdlWindow() {
    DisconnectAudio(true);
    if (link_) link_->owner = nullptr;
    if (gpu_) gpu_->audio.Close();
    if (context_) {
        gpu_.reset();  // GL objects go while their context is current
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::AudioOpen() const {
    return gpu_ && gpu_->audio.IsOpen();
}

// A failure to open the window, the context, the fonts or the renderers ends in false with a
// reason; a failure to open sound is only logged. A window or context made before the failure
// stays in its member for the destructor to release.
bool SdlWindow::Open(const WindowOptions& options, std::string* error) {
    options_ = options;
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER"))
        return fail(
            "cannot open a window: no display found (DISPLAY is not set); use --headless "
            "to run without one");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot open a window: no display (") + SDL_GetError() +
                    "); use --headless to run without one");
    // With no display SDL falls back to drawing into memory, which nobody would see: only
    // take that when asked for by name (SDL_VIDEODRIVER=offscreen).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(
            "cannot open a window: no display found (DISPLAY is not set); use --headless "
            "to run without one");
    }
    // These attributes must be set before SDL_CreateWindow, because they decide the pixel format
    // the window gets as well as the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A width of 0 becomes 64 and 10000 becomes 8192; the 64 matches the minimum size set below
    // for resizing by hand.
    const int w = std::clamp(options.width, 64, 8192), h = std::clamp(options.height, 64, 8192);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_)
        return fail(std::string("cannot open a window: ") + SDL_GetError() +
                    "; use --headless to run without one");
    SDL_SetWindowMinimumSize(window_, 64, 64);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_)
        return fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
                    "; use --headless to run without a window");
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // epoxy gives major * 10 + minor, so 3.3 is 33, and a driver at 31 is reported as "3.1" by the
    // division and remainder.
    if (epoxy_gl_version() < 33)
        return fail("OpenGL 3.3 is needed, the driver offers " +
                    std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10) + "; use --headless");
    SDL_GL_SetSwapInterval(0);  // WaitForNextFrame chooses how frames are paced

    // Only now is a context current, which ScreenSamples and the creation of the renderers rely
    // on.
    gpu_ = std::make_unique<Gpu>();
    gpu_->samples = ScreenSamples();
    std::string why;
    if (!gpu_->fonts.Load(kFontFolder, &why)) return fail(why);
    if (!gpu_->scene.Create(&why) || !gpu_->ui.Create(&why))
        return fail("cannot set up drawing: " + why);
    UpdateSize();
    if (!SoundDevicePresent())
        platform::Log::Info("no sound device; the game runs silent");
    else if (!gpu_->audio.Open(&why))
        platform::Log::Warning(why + "; the game runs silent");
    // The first WaitForNextFrame measures from here, so the loading above is not counted in its
    // result.
    lastFrame_ = SDL_GetPerformanceCounter();
    nextDeadline_ = 0;
    // No positive rate equals -1, so the first wait with a target rate calls ChoosePacing.
    pacedFps_ = -1;
    return true;
}

// Called by WaitForNextFrame when the target rate differs from the one last chosen. Clearing the
// deadline makes the sleeping path start again from the current time.
void SdlWindow::ChoosePacing(int fps) {
    pacedFps_ = fps;
    nextDeadline_ = 0;
    // The display's own refresh paces best (no tearing, no waking up early) when it shows
    // the frame rate asked for; the first frames tell whether the swap really waits for it.
    SDL_DisplayMode mode{};
    const int refresh =
        window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
    // A difference of 1 is accepted because refresh rates are whole numbers here: a 59.94 Hz
    // display may report 59 and still suits 60. A target of 30 on a 60 Hz display goes to
    // sleeping. The swap interval is tried last, so it is only changed when the rates match, and a
    // refusal also leads to sleeping.
    vsync_ =
        fps > 0 && refresh > 0 && std::abs(refresh - fps) <= 1 && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    platform::Log::Info(vsync_ ? "frames paced by the display's refresh (" +
                                     std::to_string(refresh) + " Hz)"
                               : "frames paced by sleeping to each frame's deadline");
    // Starts the measurement that WaitForNextFrame evaluates after kVsyncCheckFrames calls.
    vsyncCheckFrames_ = 0;
    vsyncCheckStart_ = SDL_GetPerformanceCounter();
}

// Keeps both sizes, because SDL reports the mouse in window units while drawing uses pixels, and
// on a high-DPI display the two differ. The drawable is held at 1 or more so that framebuffers
// never get a zero size.
void SdlWindow::UpdateSize() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    drawableW_ = std::max(drawableW_, 1);
    drawableH_ = std::max(drawableH_, 1);
    platform::Screen::SetSize(drawableW_, drawableH_);
}

void SdlWindow::ToggleFullscreen() {
    // The desktop flag includes SDL's plain fullscreen bit, so the test holds in either fullscreen
    // mode.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Sizes are read again at once, so the next frame does not depend on a resize event arriving
    // first.
    UpdateSize();
}

// type: 0 move, 1 down, 2 up. Window coordinates (top-left origin) become pixels with the
// origin at the bottom-left.
void SdlWindow::PointerEvent(int type, int x, int y) {
    // With an 800x600 window and a 1600x1200 drawable both factors are 2: the point (100, 50)
    // becomes x = 200 and y = 1200 - 100 = 1100. The check avoids dividing by a zero window size.
    const float sx =
        windowW_ > 0 ? static_cast<float>(drawableW_) / static_cast<float>(windowW_) : 1.f;
    const float sy =
        windowH_ > 0 ? static_cast<float>(drawableH_) / static_cast<float>(windowH_) : 1.f;
    const glm::vec2 p(static_cast<float>(x) * sx,
                      static_cast<float>(drawableH_) - static_cast<float>(y) * sy);
    using platform::Input;
    // A finger has no hover, so in touch mode moves count only between a press and its release; a
    // mouse pointer reports them all.
    if (options_.touch) {
        if (type == 1)
            Input::FingerDown(0, p);
        else if (type == 2)
            Input::FingerUp(0, p);
        else if (pointerHeld_)
            Input::FingerMove(0, p);
    } else {
        if (type == 1)
            Input::PointerDown(p);
        else if (type == 2)
            Input::PointerUp(p);
        else
            Input::PointerMove(p);
    }
    // Changed after the dispatch above; PumpEvents reads it to see whether a press is still open
    // when focus is lost.
    if (type == 1) pointerHeld_ = true;
    if (type == 2) pointerHeld_ = false;
}

// Empties the whole queue even after a quit request, so input that arrived with it is still
// delivered. False means the window was closed or was never opened.
bool SdlWindow::PumpEvents() {
    if (!window_) return false;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateSize();
                else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    open = false;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pointerHeld_) {
                    // A press that will never see its release: let it go where it was.
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    PointerEvent(2, x, y);
                }
                break;
            case SDL_KEYDOWN:
                // Key repeat is dropped, so holding Escape gives one Back and holding F11 switches
                // once.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    platform::Input::KeyPress(platform::Key::Back);
                else if (e.key.keysym.sym == SDLK_F11)
                    ToggleFullscreen();
                break;
            case SDL_MOUSEMOTION:
                PointerEvent(0, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Only the left button acts as the pointer; presses and releases of other buttons
                // are ignored.
                if (e.button.button == SDL_BUTTON_LEFT) PointerEvent(1, e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) PointerEvent(2, e.button.x, e.button.y);
                break;
            default:
                break;
        }
    }
    return open;
}

// Runs on every RenderFrame and returns at once while the world is the same. Worlds are told apart
// by address; WorldGone clears audioWorld_, so a new world that lands on the old address is still
// connected.
void SdlWindow::ConnectAudio(platform::World& world) {
    if (!gpu_ || !gpu_->audio.IsOpen() || audioWorld_ == &world) return;
    // A new world: the old one is gone (only one world runs at a time).
    DisconnectAudio(false);
    platform::AudioSystem* audio = world.GetSystem<platform::AudioSystem>();
    link_ = world.GetSystem<OutputLink>();
    // From here on the destruction of this world reaches WorldGone.
    link_->owner = this;
    // The output is attached before the source is set, because the audio thread may call Render as
    // soon as SetSource returns. The rate is the one the device really runs at.
    audio->AttachOutput(gpu_->audio.SampleRate());
    gpu_->audio.SetSource(
        [audio](float* out, int frames, int rate) { audio->Render(out, frames, rate); });
    audioSource_ = audio;
    audioWorld_ = &world;
}

// Pass true only while the connected world is alive: it makes the function touch the audio system
// and the link. With false both pointers are merely dropped, since they may point into a destroyed
// world.
void SdlWindow::DisconnectAudio(bool detach) {
    if (!audioSource_) return;
    if (gpu_) gpu_->audio.SetSource(nullptr);  // no callback runs past this point
    if (detach) audioSource_->DetachOutput();
    if (link_ && detach) link_->owner = nullptr;
    audioSource_ = nullptr;
    audioWorld_ = nullptr;
    link_ = nullptr;
}

// Runs from the destructor of OutputLink. A link other than the current one belongs to a world
// already replaced, and must not cut off the sound of the new one.
void SdlWindow::WorldGone(const OutputLink* link) {
    // Called while the world is torn down: its systems may already be gone.
    if (link != link_) return;
    // SetSource waits for a running callback to end, so the audio thread does not enter the audio
    // system through this source afterwards. audioSource_ itself is not used, only cleared.
    if (gpu_) gpu_->audio.SetSource(nullptr);
    audioSource_ = nullptr;
    audioWorld_ = nullptr;
    link_ = nullptr;
}

// frame_ is a member rather than a local because lastDrawn_ keeps pointing at it for
// SaveScreenshot.
void SdlWindow::RenderFrame(platform::World& world) {
    if (!gpu_) return;
    ConnectAudio(world);
    GatherFrame(world, drawableW_, drawableH_, gpu_->fonts, &frame_);
    RenderFrameData(frame_);
}

// Draws into the framebuffer bound by the caller; `target` only tells the warmup which kind that
// is.
void SdlWindow::Draw(const FrameData& frame, DrawTarget target) {
    // The low quality preset draws the world into fewer pixels and scales it up under the UI.
    const float scale = platform::QualitySettings::Current().resolutionScale;
    // With a 1280x720 drawable and a scale of 0.5 the world gets 640x360; the lower limit of 1
    // keeps a tiny window from giving a zero size.
    const int w = std::max(1, static_cast<int>(drawableW_ * scale));
    const int h = std::max(1, static_cast<int>(drawableH_ * scale));
    GLint screen = 0;
    // Read before world.Resize below, which binds framebuffer 0 when it rebuilds and would lose
    // the caller's choice.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screen);
    // The first frame into each kind of target, and the first in a new fog, makes the
    // driver ready for every shader it may need (drawn over by the frame itself).
    ShaderWarmup& warmup = gpu_->warmup;
    std::string why;
    if (scale < 1.f && gpu_->world.Resize(w, h, 1, &why)) {
        gpu_->world.BindForDrawing();
        // Only the scene's shaders are readied for the small target, since the UI is not drawn
        // there.
        warmup.Prepare(kWorldTarget, frame, &gpu_->scene, nullptr, gpu_->fonts, w, h);
        gpu_->scene.Draw(frame, gpu_->fonts, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
        // The UI's shaders are readied on the caller's framebuffer before the blit, so the blit
        // covers whatever that leaves behind.
        warmup.Prepare(target, frame, nullptr, &gpu_->ui, gpu_->fonts, drawableW_, drawableH_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->world.ReadFbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(screen));
        glBlitFramebuffer(0, 0, w, h, 0, 0, drawableW_, drawableH_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
        // The viewport goes to full size for the UI, which is drawn at the drawable's own
        // resolution and stays sharp.
        glViewport(0, 0, drawableW_, drawableH_);
        // The blit copied colour only, so depth left in this framebuffer from earlier drawing is
        // cleared.
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        warmup.Prepare(target, frame, &gpu_->scene, &gpu_->ui, gpu_->fonts, drawableW_, drawableH_);
        gpu_->scene.Draw(frame, gpu_->fonts, drawableW_, drawableH_);
    }
    gpu_->ui.Draw(frame.ui, gpu_->fonts, drawableW_, drawableH_);
}

// Draws off screen and copies the result to the window when multisampling is on, else draws
// straight into the window. Keeps the address of `frame`, not a copy.
void SdlWindow::RenderFrameData(const FrameData& frame) {
    if (!gpu_) return;
    lastDrawn_ = &frame;
    std::string why;
    if (gpu_->samples > 1 && !gpu_->target.Resize(drawableW_, drawableH_, gpu_->samples, &why)) {
        platform::Log::Warning(why + "; drawing without anti-aliasing");
        // Lowered for good, so the attempt and its warning are not repeated every frame.
        gpu_->samples = 1;
    }
    // The quality setting is read for each frame, so a change takes effect at once; the target is
    // kept while the setting is off.
    if (gpu_->samples > 1 && platform::QualitySettings::Current().antiAliasing) {
        gpu_->target.BindForDrawing();
        Draw(frame, kMultisampledTarget);
        gpu_->target.Resolve();
        // The samples were already resolved, so this is a plain copy at equal size, for which
        // nearest filtering changes nothing.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->target.ReadFbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, drawableW_, drawableH_, 0, 0, drawableW_, drawableH_,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Draw(frame, kScreenTarget);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(window_);
    gpu_->fonts.EndFrame();
    // Errors are looked for after each frame until one is found; it is logged once and the check
    // then stops, so a lasting error does not fill the log.
    static bool reported = false;
    if (!reported) {
        std::string e = gl::TakeError();
        if (!e.empty()) {
            platform::Log::Warning("drawing: " + e);
            reported = true;
        }
    }
}

int SdlWindow::ShaderVariantsBuilt() const {
    return gpu_ ? gpu_->scene.VariantsBuilt() + gpu_->ui.VariantsBuilt() : 0;
}

double SdlWindow::ShaderWarmupMilliseconds() const {
    return gpu_ ? gpu_->warmup.Milliseconds() : 0.0;
}

// glFinish returns only when the GPU has completed the work submitted so far, so a time taken
// afterwards includes it.
void SdlWindow::Finish() {
    if (gpu_) glFinish();
}

// Draws again because the window's back buffer has no defined content after a swap. The picture
// has the size of the drawable, not of the window.
bool SdlWindow::SaveScreenshot(const std::string& path, std::string* error) {
    if (!gpu_ || !lastDrawn_) {
        if (error) *error = "cannot save a screenshot: no frame has been drawn yet";
        return false;
    }
    // The last frame is drawn again off screen with anti-aliasing and read back.
    std::string why;
    FrameTarget& t = gpu_->screenshot;
    // Chosen apart from gpu_->samples, so a software renderer that shows frames without
    // anti-aliasing still gets 4 here. With the quality setting off it is 1.
    const int samples = platform::QualitySettings::Current().antiAliasing ? 4 : 1;
    // When the multisampled target cannot be made, a plain one is tried before giving up.
    if (!t.Resize(drawableW_, drawableH_, samples, &why) &&
        !t.Resize(drawableW_, drawableH_, 1, &why)) {
        if (error) *error = "cannot save a screenshot: " + why;
        return false;
    }
    t.BindForDrawing();
    Draw(*lastDrawn_, kScreenshotTarget);
    t.Resolve();
    const int w = t.Width(), h = t.Height();
    // The factors are widened before multiplying, so a large frame does not overflow int. At
    // 1920x1080 this is 8294400 bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.ReadFbo());
    // Rows are packed without padding, which the row size used in the copy below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top; PNG rows top to bottom. Alpha is forced opaque.
    std::vector<unsigned char> flipped(pixels.size());
    // For a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0. In the loop
    // after that, alpha sits at bytes 3, 7, 11 and so on.
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * row],
                    &pixels[static_cast<size_t>(y) * row], row);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
        if (error) *error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

// Waits as the pacing asks and returns the seconds since the previous call. With a target of 0 or
// less it does not wait at all.
float SdlWindow::WaitForNextFrame() {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const int fps = platform::Time::TargetFrameRate();
    if (fps != pacedFps_) ChoosePacing(fps);
    if (fps > 0) {
        // Counter ticks per frame: with a counter of 1000000000 ticks per second and 60 fps this
        // is 16666666.
        const uint64_t period = freq / static_cast<uint64_t>(fps);
        uint64_t now = SDL_GetPerformanceCounter();
        // The equality makes this a single check per ChoosePacing. At 60 fps the limit is 30 * 7 /
        // 10 = 21 periods, about 350 ms, where a swap that really waits needs close to 500 ms.
        if (vsync_ && ++vsyncCheckFrames_ == kVsyncCheckFrames) {
            // A swap that does not wait (no display refresh behind it) runs far too fast:
            // pace by sleeping instead.
            if (now - vsyncCheckStart_ < period * kVsyncCheckFrames * 7 / 10) {
                vsync_ = false;
                SDL_GL_SetSwapInterval(0);
                platform::Log::Info(
                    "the swap does not wait for the display: frames paced by sleeping");
            }
        }
        // Also entered in the very call that gave up on the display's refresh, so sleeping starts
        // without a gap.
        if (!vsync_) {
            // One sleep to the frame's deadline (the thread is woken a little late at
            // times; the deadlines themselves keep the pace).
            if (nextDeadline_ == 0 || now > nextDeadline_ + period) nextDeadline_ = now;
            if (now < nextDeadline_)
                std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<int64_t>(
                    static_cast<double>(nextDeadline_ - now) * 1e9 / static_cast<double>(freq))));
            // Counted from the deadline, not from the time of waking: a thread woken 1 ms late
            // sleeps 1 ms less next time, and the average rate holds.
            nextDeadline_ += period;
        }
    }
    // Read again after the sleep, so the waiting is part of the returned time and the next
    // measurement starts here.
    const uint64_t now = SDL_GetPerformanceCounter();
    const float dt =
        static_cast<float>(static_cast<double>(now - lastFrame_) / static_cast<double>(freq));
    lastFrame_ = now;
    return dt;
}

}  // namespace app

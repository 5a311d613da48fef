#include "app/web/WebWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "app/gl/Fonts.h"
#include "app/gl/Gl.h"
#include "app/gl/SceneRenderer.h"
#include "app/gl/ShaderWarmup.h"
#include "app/gl/UiRenderer.h"
#include "app/gl/WorldGather.h"
#include "app/web/WebAudio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"

namespace app {

namespace {

const char* kCanvas = "#canvas";
const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";
// Pixels per CSS pixel at most: sharp on a phone, without filling four times the pixels of
// a 3x screen.
constexpr double kMaxPixelRatio = 2.0;

// The preferences live in IndexedDB through Emscripten's IDBFS, mounted at /prefs and read
// before the game starts (web/pre.js). After a save the file system is copied there; a save
// during a copy asks for one more.
// clang-format off
EM_JS(void, FlushStorage, (), {
    if (typeof FS == 'undefined') return;
    if (Module.railshotSyncing) {
        Module.railshotSyncAgain = true;
        return;
    }
    Module.railshotSyncing = true;
    var done = function(err) {
        if (err)
            console.warn('railshot: the preferences did not reach the browser storage: ' + err);
        if (Module.railshotSyncAgain) {
            Module.railshotSyncAgain = false;
            FS.syncfs(false, done);
        } else {
            Module.railshotSyncing = false;
        }
    };
    FS.syncfs(false, done);
});
// clang-format on

// Whether the browser draws WebGL in software (SwiftShader, llvmpipe): there every
// anti-aliasing sample costs the CPU, so frames are drawn without.
// clang-format off
EM_JS(int, SoftwareWebGL, (), {
    var gl = document.createElement('canvas').getContext('webgl2');
    if (!gl) return 0;
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    name = name.toLowerCase();
    var soft = ['swiftshader', 'llvmpipe', 'softpipe', 'software'];
    for (var i = 0; i < soft.length; i++)
        if (name.indexOf(soft[i]) >= 0) return 1;
    return 0;
});
// clang-format on

// clang-format off
EM_JS(void, ReloadPage, (), {
    location.reload();
});
// clang-format on

// clang-format off
EM_JS(void, OpenInBrowser, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// clang-format on

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* w = static_cast<WebWindow*>(user);
    WebAudio::ResumeOnGesture();
    const int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART    ? 1
                     : type == EMSCRIPTEN_EVENT_TOUCHEND    ? 2
                     : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? 3
                                                            : 0;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        w->Finger(kind, t.identifier, t.targetX, t.targetY);
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    auto* w = static_cast<WebWindow*>(user);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) WebAudio::ResumeOnGesture();
    const int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 1
                     : type == EMSCRIPTEN_EVENT_MOUSEUP ? 2
                                                        : 0;
    w->Mouse(kind, e->targetX, e->targetY);
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    WebAudio::ResumeOnGesture();
    if (e->repeat) return EM_FALSE;
    const std::string key = e->key;
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") {
        platform::Input::KeyPress(platform::Key::Back);
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebWindow*>(user)->Visibility(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebWindow*>(user)->SizeChanged();
    return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    // A press that will never see its release (another window took the focus).
    static_cast<WebWindow*>(user)->ReleaseEverything();
    return EM_FALSE;
}

// A phone takes the GPU from a page now and then (memory, a long time hidden). The
// preferences are saved when it goes; when it comes back the page starts again from them.
EM_BOOL OnContextLost(int, const void*, void*) {
    platform::Log::Warning("the browser took the WebGL context away");
    platform::PrefsStore::Save();
    return EM_TRUE;  // asks the browser to give it back
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    ReloadPage();
    return EM_TRUE;
}

const char* OnBeforeUnload(int, const void*, void* user) {
    static_cast<WebWindow*>(user)->PageClosing();
    return nullptr;  // no "leave this page?" question
}

}  // namespace

struct WebWindow::Gpu {
    SceneRenderer scene;
    UiRenderer ui;
    Fonts fonts;
    ShaderWarmup warmup;
    WebAudio audio;
    bool audioConnected = false;
};

std::unique_ptr<WindowBackend> CreateWindowBackend() {
    return std::make_unique<WebWindow>();
}

std::function<bool(const std::string& url)> DesktopUrlOpener() {
    return [](const std::string& url) {
        OpenInBrowser(url.c_str());
        return true;
    };
}

// The phone's vibration through the browser (navigator.vibrate: Android browsers; iOS and
// desktops have none and say so, which leaves the log line alone).
// (JavaScript: clang-format would take its !== apart.)
// clang-format off
EM_JS(int, VibrateFor, (int milliseconds), {
    return (typeof navigator !== 'undefined' && navigator.vibrate &&
            navigator.vibrate(milliseconds)) ? 1 : 0;
});
// clang-format on

std::function<bool(float strength, int milliseconds)> DesktopHaptics() {
    return [](float strength, int milliseconds) {
        return strength > 0.f && VibrateFor(milliseconds) != 0;
    };
}

WebWindow::WebWindow() = default;

WebWindow::~WebWindow() {
    emscripten_html5_remove_all_event_listeners();
    platform::PrefsStore::SetSavedHook(nullptr);
    if (gpu_ && gpu_->audioConnected && world_)
        world_->GetSystem<platform::AudioSystem>()->DetachOutput();
    gpu_.reset();
    if (context_) emscripten_webgl_destroy_context(context_);
}

bool WebWindow::Open(const WindowOptions& options, std::string* error) {
    options_ = options;
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = EM_FALSE;
    a.depth = EM_TRUE;
    a.stencil = EM_FALSE;
    a.antialias = SoftwareWebGL() ? EM_FALSE : EM_TRUE;
    a.premultipliedAlpha = EM_FALSE;
    a.preserveDrawingBuffer = EM_FALSE;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    a.enableExtensionsByDefault = EM_TRUE;
    context_ = emscripten_webgl_create_context(kCanvas, &a);
    if (context_ <= 0) {
        if (error) *error = "this browser offers no WebGL 2";
        context_ = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context_);

    gpu_ = std::make_unique<Gpu>();
    std::string why;
    if (!gpu_->fonts.Load(kFontFolder, &why)) {
        if (error) *error = why;
        return false;
    }
    if (!gpu_->scene.Create(&why) || !gpu_->ui.Create(&why)) {
        if (error) *error = "cannot set up drawing: " + why;
        return false;
    }
    UpdateSize();
    if (!gpu_->audio.Open(&why)) platform::Log::Warning(why + "; the game runs silent");

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnResize);
    emscripten_set_beforeunload_callback(this, OnBeforeUnload);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, OnContextRestored);
    platform::PrefsStore::SetSavedHook(&FlushStorage);
    return true;
}

void WebWindow::UpdateSize() {
    sizeDirty_ = false;
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    cssW_ = std::max(w, 1.0);
    cssH_ = std::max(h, 1.0);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    drawableW_ = std::clamp(static_cast<int>(std::lround(cssW_ * ratio)), 1, 8192);
    drawableH_ = std::clamp(static_cast<int>(std::lround(cssH_ * ratio)), 1, 8192);
    emscripten_set_canvas_element_size(kCanvas, drawableW_, drawableH_);
    platform::Screen::SetSize(drawableW_, drawableH_);
}

glm::vec2 WebWindow::ToPixels(double x, double y) const {
    const double sx = drawableW_ / cssW_, sy = drawableH_ / cssH_;
    return {static_cast<float>(x * sx), static_cast<float>(drawableH_ - y * sy)};
}

void WebWindow::Finger(int type, long identifier, double x, double y) {
    using platform::Input;
    const glm::vec2 p = ToPixels(x, y);
    if (type == 1) {
        if (fingers_.count(identifier)) return;
        const int id = FreeFinger();
        fingers_[identifier] = id;
        Input::FingerDown(id, p);
        return;
    }
    auto it = fingers_.find(identifier);
    if (it == fingers_.end()) return;
    if (type == 0) {
        Input::FingerMove(it->second, p);
        return;
    }
    if (type == 2)
        Input::FingerUp(it->second, p);
    else
        Input::FingerCancel(it->second);
    fingers_.erase(it);
}

void WebWindow::Mouse(int type, double x, double y) {
    using platform::Input;
    const glm::vec2 p = ToPixels(x, y);
    if (!options_.touch) {
        if (type == 1) Input::PointerDown(p);
        if (type == 2 && mouseHeld_) Input::PointerUp(p);
        if (type == 0) Input::PointerMove(p);
        if (type == 1) mouseHeld_ = true;
        if (type == 2) mouseHeld_ = false;
        return;
    }
    // Touch mode: the mouse is one more finger (a laptop's pad beside its touch screen).
    if (type == 1 && mouseFinger_ < 0) {
        mouseFinger_ = FreeFinger();
        Input::FingerDown(mouseFinger_, p);
    } else if (type == 0 && mouseFinger_ >= 0) {
        Input::FingerMove(mouseFinger_, p);
    } else if (type == 2 && mouseFinger_ >= 0) {
        Input::FingerUp(mouseFinger_, p);
        mouseFinger_ = -1;
    }
}

int WebWindow::FreeFinger() const {
    // Finger ids as a phone numbers them: the lowest one not down.
    for (int id = 0;; ++id) {
        bool taken = id == mouseFinger_;
        for (const auto& [k, v] : fingers_) taken = taken || v == id;
        if (!taken) return id;
    }
}

void WebWindow::ReleaseEverything() {
    using platform::Input;
    for (const auto& [k, id] : fingers_) Input::FingerCancel(id);
    fingers_.clear();
    if (mouseFinger_ >= 0) Input::FingerCancel(mouseFinger_);
    mouseFinger_ = -1;
    if (mouseHeld_) Input::PointerUp(platform::Input::MousePosition());
    mouseHeld_ = false;
}

void WebWindow::Visibility(bool hidden) {
    // Whatever was held is let go: its release will never come.
    ReleaseEverything();
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (gpu_) gpu_->audio.SetSuspended(hidden);
    if (hidden) {
        // A phone may end a hidden page without another word: what the player has is kept.
        platform::PrefsStore::Save();
    } else {
        restartClock_ = true;
    }
}

void WebWindow::PageClosing() {
    if (world_) world_->OnApplicationQuit.Raise();
    platform::PrefsStore::Save();
}

bool WebWindow::PumpEvents() {
    // The browser delivers the page's events between frames, straight to the callbacks.
    if (sizeDirty_) UpdateSize();
    if (gpu_) gpu_->audio.Pump();
    return true;
}

void WebWindow::RenderFrame(platform::World& world) {
    if (!gpu_) return;
    world_ = &world;
    if (gpu_->audio.IsOpen() && !gpu_->audioConnected) {
        platform::AudioSystem* audio = world.GetSystem<platform::AudioSystem>();
        audio->AttachOutput(gpu_->audio.SampleRate());
        gpu_->audio.SetSource(
            [audio](float* out, int frames, int rate) { audio->Render(out, frames, rate); });
        gpu_->audioConnected = true;
    }
    GatherFrame(world, drawableW_, drawableH_, gpu_->fonts, &frame_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // As in the desktop window: the first frame (and the first in a new fog) makes the driver
    // ready for every shader it may need, so that no later frame waits for one.
    gpu_->warmup.Prepare(0, frame_, &gpu_->scene, &gpu_->ui, gpu_->fonts, drawableW_, drawableH_);
    gpu_->scene.Draw(frame_, gpu_->fonts, drawableW_, drawableH_);
    gpu_->ui.Draw(frame_.ui, gpu_->fonts, drawableW_, drawableH_);
    gpu_->fonts.EndFrame();
    static bool reported = false;
    if (!reported) {
        std::string e = gl::TakeError();
        if (!e.empty()) {
            platform::Log::Warning("drawing: " + e);
            reported = true;
        }
    }
}

bool WebWindow::SaveScreenshot(const std::string&, std::string* error) {
    if (error) *error = "no screenshots in the browser (use the browser's own)";
    return false;
}

float WebWindow::WaitForNextFrame() {
    // The browser's animation frames pace the game (Tick skips those that come too soon).
    const double now = emscripten_get_now();
    double dt = (now - lastFrameMs_) / 1000.0;
    if (restartClock_ || !(dt > 0)) {
        // The first frame, or the first after the page was hidden: one frame's time, so the
        // game does not jump over the time it stood still.
        const int fps = platform::Time::TargetFrameRate();
        dt = 1.0 / (fps > 0 ? fps : 60);
        restartClock_ = false;
    }
    lastFrameMs_ = now;
    return static_cast<float>(dt);
}

void WebWindow::Tick(void* self) {
    auto* w = static_cast<WebWindow*>(self);
    if (w->hidden_ || !w->frame_fn_) return;
    // A display faster than the target frame rate (120 Hz and 60 fps) skips animation
    // frames; a little early is on time.
    const int fps = platform::Time::TargetFrameRate();
    if (fps > 0 && !w->restartClock_ && emscripten_get_now() - w->lastFrameMs_ < 1000.0 / fps * 0.8)
        return;
    if (w->frame_fn_()) return;
    emscripten_cancel_main_loop();
    w->frame_fn_ = nullptr;
    if (w->done_fn_) w->done_fn_();
    w->done_fn_ = nullptr;
}

int WebWindow::RunFrames(const std::function<bool()>& frame, const std::function<int()>& done) {
    frame_fn_ = frame;
    done_fn_ = done;
    restartClock_ = true;
    // Never returns: the page's animation frames call Tick from now on.
    emscripten_set_main_loop_arg(&WebWindow::Tick, this, 0, EM_TRUE);
    return 0;
}

}  // namespace app

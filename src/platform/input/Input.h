#pragma once
// Input as the game reads it, one consistent state per frame. The window backend or a
// script feeds raw events; Input::BeginFrame() (called by the runner before each frame)
// turns them into phases. At most one press or release per button or finger is taken per
// frame, so a press and a release in one frame are seen in two frames, like a real tap.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};       // pixels, origin bottom-left
    glm::vec2 deltaPosition{0};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Back, Escape = Back, Fullscreen };

class Input {
public:
    // Which device the game reads: touch (fingers) or the pointer. Set by the runner.
    static bool TouchSupported() { return s_touchMode; }
    static void SetTouchMode(bool on) { s_touchMode = on; }

    static int TouchCount() { return static_cast<int>(s_touches.size()); }
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches() { return s_touches; }

    static glm::vec2 MousePosition() { return s_pointerPos; }
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && s_pointerDownThisFrame; }
    static bool GetMouseButton(int button = 0) { return button == 0 && s_pointerHeld; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && s_pointerUpThisFrame; }
    static bool GetKeyDown(Key k);

    // --- Fed by the backend or a script (queued until the next BeginFrame)
    static void PointerMove(glm::vec2 pos);
    static void PointerDown(glm::vec2 pos);
    static void PointerUp(glm::vec2 pos);
    static void FingerDown(int id, glm::vec2 pos);
    static void FingerMove(int id, glm::vec2 pos);
    static void FingerUp(int id, glm::vec2 pos);
    static void FingerCancel(int id);
    static void KeyPress(Key k);

    static void BeginFrame();
    static void Reset();

private:
    struct RawEvent {
        enum Type { PMove, PDown, PUp, FDown, FMove, FUp, FCancel, KeyPressed } type;
        int id = 0;
        glm::vec2 pos{0};
        Key key = Key::Back;
    };
    struct Finger {
        int id;
        glm::vec2 pos, lastPos;
        bool down;       // pressed now
        bool began;      // pressed this frame
        bool ended;      // released this frame
        bool canceled;
    };
    static inline bool s_touchMode = false;
    static inline std::vector<RawEvent> s_queue;
    static inline std::vector<Touch> s_touches;
    static inline std::vector<Finger> s_fingers;
    static inline glm::vec2 s_pointerPos{0};
    static inline bool s_pointerHeld = false;
    static inline bool s_pointerDownThisFrame = false;
    static inline bool s_pointerUpThisFrame = false;
    static inline uint32_t s_keysThisFrame = 0;
};

}  // namespace platform

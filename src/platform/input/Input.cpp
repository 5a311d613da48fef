/*
 * Collects raw pointer, finger and key events in a queue and turns them into a steady per-frame
 * picture. The event methods only append to the queue; BeginFrame, called once a frame, replays it
 * in order, updates the pointer, the fingers and the key bits, and rebuilds the touch list that
 * GetTouch reads. Events it cannot take this frame stay queued for the next one, so a quick tap
 * still shows its press and its release in separate frames.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace platform {

Touch Input::GetTouch(int index) {
    // The index is a place in this frame's list and may shift when another finger leaves; follow a
    // finger by its fingerId. Out of range gives a default Touch.
    if (index < 0 || index >= static_cast<int>(s_touches.size())) return {};
    return s_touches[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(Key k) { return (s_keysThisFrame >> static_cast<int>(k)) & 1u; }

void Input::PointerMove(glm::vec2 pos) { s_queue.push_back({RawEvent::PMove, 0, pos}); }
void Input::PointerDown(glm::vec2 pos) { s_queue.push_back({RawEvent::PDown, 0, pos}); }
void Input::PointerUp(glm::vec2 pos) { s_queue.push_back({RawEvent::PUp, 0, pos}); }
void Input::FingerDown(int id, glm::vec2 pos) { s_queue.push_back({RawEvent::FDown, id, pos}); }
void Input::FingerMove(int id, glm::vec2 pos) { s_queue.push_back({RawEvent::FMove, id, pos}); }
void Input::FingerUp(int id, glm::vec2 pos) { s_queue.push_back({RawEvent::FUp, id, pos}); }
void Input::FingerCancel(int id) { s_queue.push_back({RawEvent::FCancel, id, {}}); }
void Input::KeyPress(Key k) {
    RawEvent e{RawEvent::KeyPressed, 0, {}};
    e.key = k;
    s_queue.push_back(e);
}

void Input::BeginFrame() {
    // Fingers that ended last frame are gone now.
    std::erase_if(s_fingers, [](const Finger& f) { return f.ended || f.canceled; });
    // The position is saved before the events are replayed, so the delta covers all of this
    // frame's moves together.
    for (auto& f : s_fingers) {
        f.lastPos = f.pos;
        f.began = false;
    }
    s_pointerDownThisFrame = s_pointerUpThisFrame = false;
    s_keysThisFrame = 0;

    bool pointerChanged = false;
    std::vector<int> fingersChanged;
    size_t consumed = 0;
    for (; consumed < s_queue.size(); ++consumed) {
        const RawEvent& e = s_queue[consumed];
        bool isFinger = e.type == RawEvent::FDown || e.type == RawEvent::FUp ||
                        e.type == RawEvent::FCancel;
        bool isPointer = e.type == RawEvent::PDown || e.type == RawEvent::PUp;
        // A second press or release in the same frame waits for the next frame.
        if (isPointer && pointerChanged) break;
        // Stopping, rather than skipping the event, keeps the queue in order, so later events of
        // other fingers wait too. Down, up, down of one finger takes three frames. Moves are not
        // held back by this test.
        if (isFinger && std::find(fingersChanged.begin(), fingersChanged.end(), e.id) != fingersChanged.end())
            break;
        auto finger = std::find_if(s_fingers.begin(), s_fingers.end(),
                                   [&](const Finger& f) { return f.id == e.id; });
        switch (e.type) {
            case RawEvent::PMove: s_pointerPos = e.pos; break;
            case RawEvent::PDown:
                s_pointerPos = e.pos;
                // A press while already held only moves the pointer and does not use up the
                // frame's one change.
                if (!s_pointerHeld) {
                    s_pointerHeld = true;
                    s_pointerDownThisFrame = true;
                    pointerChanged = true;
                }
                break;
            case RawEvent::PUp:
                s_pointerPos = e.pos;
                if (s_pointerHeld) {
                    s_pointerHeld = false;
                    s_pointerUpThisFrame = true;
                    pointerChanged = true;
                }
                break;
            case RawEvent::FDown:
                if (finger == s_fingers.end()) {
                    // Both positions start at the touch point, so a new finger has no delta until
                    // it moves.
                    s_fingers.push_back({e.id, e.pos, e.pos, true, true, false, false});
                    fingersChanged.push_back(e.id);
                }
                break;
            case RawEvent::FMove:
                if (finger != s_fingers.end() && finger->down) finger->pos = e.pos;
                break;
            case RawEvent::FUp:
                if (finger != s_fingers.end() && finger->down) {
                    finger->pos = e.pos;
                    finger->down = false;
                    finger->ended = true;
                    fingersChanged.push_back(e.id);
                }
                break;
            case RawEvent::FCancel:
                if (finger != s_fingers.end() && finger->down) {
                    finger->down = false;
                    finger->canceled = true;
                    fingersChanged.push_back(e.id);
                }
                break;
            // The key's value is its bit number and must stay below 32. Repeated presses in one
            // frame merge into one.
            case RawEvent::KeyPressed: s_keysThisFrame |= 1u << static_cast<int>(e.key); break;
        }
    }
    s_queue.erase(s_queue.begin(), s_queue.begin() + static_cast<long>(consumed));

    s_touches.clear();
    for (const auto& f : s_fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.pos;
        t.deltaPosition = f.pos - f.lastPos;
        // The order matters: a finger that lands and drags 4 units in one frame reports Began with
        // a delta of 4, not Moved.
        if (f.canceled) t.phase = TouchPhase::Canceled;
        else if (f.ended) t.phase = TouchPhase::Ended;
        else if (f.began) t.phase = TouchPhase::Began;
        else if (t.deltaPosition != glm::vec2(0)) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        s_touches.push_back(t);
    }
}

void Input::Reset() {
    // Fingers still on the screen are forgotten: their later moves and releases find no entry and
    // do nothing until a new FingerDown.
    s_queue.clear();
    s_touches.clear();
    s_fingers.clear();
    s_pointerPos = {0, 0};
    s_pointerHeld = s_pointerDownThisFrame = s_pointerUpThisFrame = false;
    s_keysThisFrame = 0;
}

}  // namespace platform

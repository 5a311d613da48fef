#pragma once
// The lessons' view of the finger: the primary touch (finger 0) or the mouse button went down
// or up during the current frame.
#include "platform/input/Input.h"

namespace LessonInput {

inline bool Pressed() {
    using platform::Input;
    if (Input::TouchSupported()) {
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const platform::Touch t = Input::GetTouch(i);
            if (t.fingerId == 0 && t.phase == platform::TouchPhase::Began) return true;
        }
        return false;
    }
    return Input::GetMouseButtonDown(0);
}

inline bool Released() {
    using platform::Input;
    if (Input::TouchSupported()) {
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const platform::Touch t = Input::GetTouch(i);
            if (t.fingerId == 0 && (t.phase == platform::TouchPhase::Ended ||
                                    t.phase == platform::TouchPhase::Canceled))
                return true;
        }
        return false;
    }
    return Input::GetMouseButtonUp(0);
}

}  // namespace LessonInput

#pragma once
// The two pointing hands of the main menu: a tapping hand that flies to a button and taps on
// it (again and again, every 3 s, until closed or pointed elsewhere) and a swiping hand that
// shows a sideways swipe over a carousel with the "slide" hint. One per scene.
//
// The hands move on real time, so they keep pointing while a panel pauses the game.
#include "core/Singleton.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace platform {
class Animator;
}

class MainMenuTutorial : public Singleton<MainMenuTutorial> {
public:
    static constexpr float kClickFlySeconds = 0.75f;
    static constexpr float kTapSeconds = 3.f;
    static constexpr float kSwipeFlySeconds = 1.f;

    // Scene data.
    platform::Ref<platform::Object> _clickHand;
    platform::Ref<platform::Object> _swipeHand;
    platform::Ref<platform::Animator> _clickHandAnim;
    platform::Ref<platform::Animator> _swipeHandAnim;  // float "Speed": its sign is the way
    platform::Ref<platform::Object> _slideText;

    platform::vec3 _defaultPosClickHand{0};
    platform::vec3 _defaultPosSwipeHand{0};
    bool _isParent = false;

    void Awake() override;

    void SetClickHand(platform::Object* target, bool isParent);
    void SetSwipeHand(platform::Object* target, float way);
    void CloseHandClick();
    void CloseHandSwipe();

    // What the hands show (the bot follows them).
    platform::Object* ClickTarget() const { return clickTarget_.Get(); }
    platform::Object* SwipeTarget() const { return swipeTarget_.Get(); }
    bool ClickHandShown() const;
    bool SwipeHandShown() const;
    // The tapping hand has arrived and taps.
    bool ClickHandTapping() const { return tapping_; }
    // The way the swiping hand swipes (+1 or -1).
    float GetSwipeWay() const { return swipeWay_; }

private:
    void DoSetClickHand(platform::Object* target, bool isParent);
    void DoSetSwipeHand(platform::Object* target, float way);
    void StopRepeat();
    void HomeClickHand();
    platform::Routine TapRepeat();

    platform::RoutineHandle repeat_{};
    bool repeating_ = false;
    bool tapping_ = false;
    platform::Ref<platform::Object> clickTarget_;
    platform::Ref<platform::Object> swipeTarget_;
    float swipeWay_ = 1.f;
};

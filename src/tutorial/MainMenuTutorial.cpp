/*
 * Flies one of two hands to a target and animates it there, with the tapping hand and the swiping
 * hand taking turns: pointing one closes the other. The public setters wrap the Do... methods, so
 * an exception ends as a crash warning instead of reaching the caller. The tapping hand runs a
 * loop of flight, TapRepeat, return home and flight again, which lasts until StopRepeat or a
 * killed tween breaks it. The swiping hand flies once and then stays, its animation and text
 * switched on at arrival.
 */
#include "tutorial/MainMenuTutorial.h"

#include <exception>

#include "platform/anim/Animator.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"
#include "services/CrashControl.h"

using namespace platform;

RAILSHOT_COMPONENT(MainMenuTutorial) {
    t.Base<SingletonBase>();
    t.Field("_clickHand", &MainMenuTutorial::_clickHand)
        .Field("_swipeHand", &MainMenuTutorial::_swipeHand)
        .Field("_clickHandAnim", &MainMenuTutorial::_clickHandAnim)
        .Field("_swipeHandAnim", &MainMenuTutorial::_swipeHandAnim)
        .Field("_slideText", &MainMenuTutorial::_slideText);
    t.Op("CloseHandClick", &MainMenuTutorial::CloseHandClick)
        .Op("CloseHandSwipe", &MainMenuTutorial::CloseHandSwipe);
}

void MainMenuTutorial::Awake() {
    // The resting places are recorded only when AwakeSingleton accepts this object; the close
    // methods put the hands back there.
    if (!AwakeSingleton()) return;
    if (Object* hand = _clickHand.Get()) _defaultPosClickHand = hand->transform().Position();
    if (Object* hand = _swipeHand.Get()) _defaultPosSwipeHand = hand->transform().Position();
}

// Asks for the whole hierarchy because an attached hand sits under its target: if the target's
// panel is hidden, the hand counts as not shown even though it is active itself.
bool MainMenuTutorial::ClickHandShown() const {
    const Object* hand = _clickHand.Get();
    return hand && hand->ActiveInHierarchy();
}

bool MainMenuTutorial::SwipeHandShown() const {
    const Object* hand = _swipeHand.Get();
    return hand && hand->ActiveInHierarchy();
}

// repeat_ means something only while repeating_ is true, so the handle is not touched otherwise.
void MainMenuTutorial::StopRepeat() {
    if (repeating_) StopRoutine(repeat_);
    repeating_ = false;
    tapping_ = false;
}

void MainMenuTutorial::SetClickHand(Object* target, bool isParent) {
    // A broken target must not take the menu down with it: the lesson goes on without a hand.
    try {
        DoSetClickHand(target, isParent);
    } catch (const std::exception&) {
        CrashControl::CrashWarning("SetClickHand");
    }
}

void MainMenuTutorial::SetSwipeHand(Object* target, float way) {
    try {
        DoSetSwipeHand(target, way);
    } catch (const std::exception&) {
        CrashControl::CrashWarning("SetSwipeHand");
    }
}

void MainMenuTutorial::DoSetClickHand(Object* target, bool isParent) {
    Object* hand = _clickHand.Get();
    StopRepeat();
    // On a repeat, HomeClickHand has just put the hand back, so this reads the same resting place
    // again.
    if (hand) _defaultPosClickHand = hand->transform().Position();
    _isParent = isParent;
    if (!target || !hand) return;
    CloseHandSwipe();
    clickTarget_ = target;
    hand->SetActive(true);
    Tweens::Kill(hand);
    Tween fly;
    if (isParent) {
        // Attached, the hand follows its target (inside a scrolling list, for one).
        hand->transform().SetParent(&target->transform(), true);
        // Zero in local space is the target's own origin, so the flight still ends on the target
        // if a list scrolls meanwhile. The other branch aims at the position the target has now.
        fly = Tweens::LocalMove(hand->transform(), vec3(0), kClickFlySeconds);
    } else {
        fly = Tweens::Move(hand->transform(), target->transform().Position(), kClickFlySeconds);
    }
    // Tapping starts only on arrival. One round therefore takes 0.75 s of flight plus 3 s of
    // tapping, 3.75 s in real time.
    fly.SetRealtime().OnComplete([this] {
        if (repeating_) StopRoutine(repeat_);
        repeat_ = StartRoutine(TapRepeat());
        repeating_ = true;
    });
}

Routine MainMenuTutorial::TapRepeat() {
    tapping_ = true;
    if (Animator* anim = _clickHandAnim.Get()) anim->SetEnabled(true);
    co_await WaitRealtime(kTapSeconds);
    tapping_ = false;
    if (Animator* anim = _clickHandAnim.Get()) anim->SetEnabled(false);
    Object* hand = _clickHand.Get();
    // Must be read before HomeClickHand, which moves the hand back under this object and so loses
    // the parent that names the target.
    Object* target = nullptr;
    if (hand && hand->transform().Parent() && _isParent)
        target = hand->transform().Parent()->GetObject();
    else
        target = clickTarget_.Get();
    HomeClickHand();
    // Cleared before pointing again: DoSetClickHand calls StopRepeat, which would otherwise stop
    // the very routine that is running here.
    repeating_ = false;
    // Flies in again, from where it rests.
    DoSetClickHand(target, _isParent);
}

void MainMenuTutorial::HomeClickHand() {
    Object* hand = _clickHand.Get();
    if (!hand) return;
    hand->transform().SetParent(&transform(), true);
    hand->SetActive(false);
    hand->transform().SetPosition(_defaultPosClickHand);
}

void MainMenuTutorial::CloseHandClick() {
    StopRepeat();
    clickTarget_ = nullptr;
    Object* hand = _clickHand.Get();
    if (!hand) return;
    hand->transform().SetParent(&transform(), true);
    // A flight still under way has to go too, since its completion would start the tapping on a
    // closed hand.
    Tweens::Kill(hand);
    hand->SetActive(false);
    if (Animator* anim = _clickHandAnim.Get()) anim->SetEnabled(false);
    hand->transform().SetPosition(_defaultPosClickHand);
}

void MainMenuTutorial::DoSetSwipeHand(Object* target, float way) {
    Object* hand = _swipeHand.Get();
    if (!target || !hand) return;
    CloseHandClick();
    swipeTarget_ = target;
    swipeWay_ = way;
    hand->SetActive(true);
    Tweens::Kill(hand);
    if (Object* click = _clickHand.Get()) Tweens::Kill(click);
    Tweens::Move(hand->transform(), target->transform().Position(), kSwipeFlySeconds)
        .SetRealtime()
        .OnComplete([this, way] {
            if (Animator* anim = _swipeHandAnim.Get()) {
                // The animator is rebound only when the way changes, for example from 1 to -1;
                // swiping the same way again leaves its state alone.
                if (anim->GetFloat("Speed") != way) anim->Rebind();
                anim->SetFloat("Speed", way);
                anim->SetEnabled(true);
            }
            if (Object* text = _slideText.Get()) text->SetActive(true);
        });
}

void MainMenuTutorial::CloseHandSwipe() {
    swipeTarget_ = nullptr;
    Object* hand = _swipeHand.Get();
    if (!hand) return;
    Tweens::Kill(hand);
    hand->SetActive(false);
    if (Animator* anim = _swipeHandAnim.Get()) anim->SetEnabled(false);
    if (Object* text = _slideText.Get()) text->SetActive(false);
    hand->transform().SetPosition(_defaultPosSwipeHand);
}

/*
 * Moves a hand onto a button's screen position each LateUpdate and steps from target to next when
 * the button is pressed. Each enable starts again at target.
 */
#include "tutorial/PointingHand.h"

#include "platform/scene/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

using namespace platform;

RAILSHOT_COMPONENT(PointingHand) {
    t.Field("target", &PointingHand::target).Field("next", &PointingHand::next);
}

void PointingHand::OnEnable() {
    current_ = target;
    Listen(true);
    LateUpdate();
}

void PointingHand::OnDisable() {
    Listen(false);
}

// Drops the old subscription before taking a new one, so at most one button is listened to. A
// target without a Button is still pointed at.
void PointingHand::Listen(bool on) {
    if (Button* b = listened_.Get()) b->onClick.Unsubscribe(this, &PointingHand::TargetPressed);
    listened_ = nullptr;
    if (!on) return;
    if (Object* o = current_.Get()) listened_ = o->GetComponent<Button>();
    if (Button* b = listened_.Get()) b->onClick.Subscribe(this, &PointingHand::TargetPressed);
}

void PointingHand::TargetPressed() {
    // Once the hand is on next, further presses change nothing.
    if (!next || current_.Get() == next.Get()) return;
    current_ = next;
    Listen(true);
}

Object* PointingHand::CurrentTarget() const {
    return GetObject()->ActiveInHierarchy() ? current_.Get() : nullptr;
}

void PointingHand::LateUpdate() {
    vec2 at;
    // Without a screen position the hand stays where it was.
    if (!UiScreenCenter(current_.Get(), &at)) return;
    const vec3 p = transform().Position();
    transform().SetPosition(vec3(at.x, at.y, p.z));
}

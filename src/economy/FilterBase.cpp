/*
 * Turns its toggle's switch-on into SendEvent; switching off sends nothing, so moving from one
 * filter to another is announced once.
 */
#include "economy/FilterBase.h"

void FilterBase::Awake() {
    _toggle = GetObject()->GetComponent<platform::Toggle>();
    if (platform::Toggle* t = _toggle.Get())
        t->onValueChanged.Subscribe(this, &FilterBase::ValueChanged);
}

void FilterBase::OnDestroy() {
    if (platform::Toggle* t = _toggle.Get())
        t->onValueChanged.Unsubscribe(this, &FilterBase::ValueChanged);
}

void FilterBase::ValueChanged(bool on) {
    if (on) SendEvent();
}

#pragma once
// A shop's filter toggle: turning it on tells the shop which group to show.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Toggle.h"

class FilterBase : public platform::Component {
public:
    platform::Ref<platform::Toggle> _toggle;  // its own toggle, taken at creation

    void Awake() override;
    void OnDestroy() override;
    virtual void SendEvent() = 0;

private:
    void ValueChanged(bool on);
};

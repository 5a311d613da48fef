#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Holds the debug log view of a scene; no behaviour.
class UIState : public platform::Component {
public:
    platform::Ref<platform::Object> logScroller;
};

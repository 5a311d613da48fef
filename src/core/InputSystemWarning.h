#pragma once
#include "platform/scene/Component.h"

// A marker left in scenes; no behaviour.
class InputSystemWarning : public platform::Component {};

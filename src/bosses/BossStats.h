#pragma once
// Marks an object as a boss (no fields of its own).
#include "platform/scene/Component.h"

class BossStats : public platform::Component {};

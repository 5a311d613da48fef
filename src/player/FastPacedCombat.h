#pragma once
// The alternative to stop-action shooting: it has no behaviour, so a level set to it neither
// shoots nor aims.
#include "platform/scene/Component.h"

class FastPacedCombat : public platform::Component {};

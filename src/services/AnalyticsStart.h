#pragma once
// Starts the game analytics service and names its user by the device's identifier.
#include "platform/scene/Component.h"

class AnalyticsStart : public platform::Component {
public:
    void Start() override;
};

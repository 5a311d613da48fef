#pragma once
// Re-announces the stored gun at start, so every listener of the selection equips it.
#include "platform/scene/Component.h"

class ShopManager : public platform::Component {
public:
    void Start() override;
};

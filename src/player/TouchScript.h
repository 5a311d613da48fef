#pragma once
// A holder of two touch settings; it has no behaviour.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class TouchScript : public platform::Component {
public:
    static inline platform::Ref<TouchScript> instance;

    int layer = 0;  // a layer mask
    bool canClick = false;

    void Awake() override;
    void OnDestroy() override;
};

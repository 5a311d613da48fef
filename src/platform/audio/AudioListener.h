#pragma once
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

// Where the player hears from (usually on the main camera): 3D sources fade and pan
// relative to it. The first enabled listener is the one heard.
class AudioListener : public Component {
public:
    static AudioListener* Main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform

#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {

class VirtualCamera;

// Sits next to a Camera and hands it the winning virtual camera every frame, after the late
// updates: the field of view always, the placement too while controlTransform is set. With
// no live virtual camera the camera is left as it is.
class CameraBrain : public Component {
public:
    bool controlTransform = true;

    // The virtual camera applied in the last frame (nullptr when none was live).
    VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
    // Applies the winner now (the camera system calls this once a frame).
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> active_;
};

}  // namespace platform

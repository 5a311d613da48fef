#pragma once
// A picture of a 3D look: the image's sprite names a look template ("look/guns/Revolver") and
// the window draws that model into the image's rectangle, fitted and lit like a shop picture,
// tinted by the image's colour. Without a window nothing is drawn. The model is turned by
// `yaw` about its up axis (90 puts its +z to the right), then tipped by `pitch` towards the
// viewer; `spin` turns it on by that many degrees a second of real time.
#include "platform/ui/Image.h"

namespace platform {

class ModelImage : public Image {
public:
    float yaw = 90.f;
    float pitch = 20.f;
    float spin = 0.f;
    float padding = 0.08f;  // of the rectangle, on every side

    void Update() override;
};

}  // namespace platform

#pragma once
// A tween authored in scene data: props that bob, spin, swing or travel a path without any
// code. It plays when the object starts, from where the object stands.
//   {"type": "TweenOnStart", "kind": "Rotate", "to": [0, 360, 0], "duration": 2,
//    "relative": true, "loops": -1, "ease": "Linear"}
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {

enum class TweenKind { Move = 0, LocalMove = 1, Rotate = 2, LocalRotate = 3, Scale = 4, Path = 5 };

class TweenOnStart : public Component {
public:
    TweenKind kind = TweenKind::Move;
    vec3 to{0};              // end value (an offset with `relative`)
    std::vector<vec3> points;  // Path: the points after the start position
    float duration = 1.f;
    float delay = 0.f;
    bool relative = false;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // total runs; -1 forever
    LoopType loopType = LoopType::Restart;
    bool orientToPath = false;
    bool realtime = false;
    ActionList onComplete;

    void Start() override;
    // Plays again from the object's current placement (scene-callable).
    void Play();
    void Stop();

private:
    Tween tween_;
};

}  // namespace platform

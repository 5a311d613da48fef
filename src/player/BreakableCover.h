#pragma once
// A cover that crumbles in four stages. Its pieces are rigid bodies held still until their
// stage comes; each Break() lets the next group fall, and the fourth brings the rest down and
// throws the player out of cover. Boss blasts and molotovs landing on a player in cover break
// it.
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class BreakableCover : public platform::Component {
public:
    // Scene data: the pieces released by the first, second and third Break(), and every piece
    // (released by the fourth).
    std::vector<platform::Ref<platform::Rigidbody>> faz1;
    std::vector<platform::Ref<platform::Rigidbody>> faz2;
    std::vector<platform::Ref<platform::Rigidbody>> faz3;
    std::vector<platform::Ref<platform::Rigidbody>> all;
    int currentPhase = 1;

    // Holds every piece still.
    void Awake() override;
    // Registers itself as the level's breakable cover (PlayerController.breakableCover).
    void Start() override;

    // Phases 1 to 3 release their own pieces and move on; phase 4 releases everything, ends
    // cover at this area and stays at 4, so every later call does the same again.
    void Break();

    static constexpr int kLastPhase = 4;
};

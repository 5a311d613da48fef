#pragma once
// One box of the shell game. Its shoot reaction (ShootableObject, bound in scene data) calls
// Shoot(): the box breaks open, the kill is counted, and the prize box wins the game.
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class IspanakBox : public platform::Component {
public:
    // Scene data.
    bool rightBox = false;                       // holds the prize
    platform::Ref<platform::Object> crackedBox;  // the broken box, hidden at first
    platform::Ref<platform::MeshRenderer> meshRenderer;

    void Shoot();

private:
    bool broken_ = false;
};

#pragma once
// Starts a ground crack from an animation event (a bear's slam).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class CrackControll;

class CrackVFX : public platform::Component {
public:
    platform::Ref<CrackControll> crack;

    void BearAttack();

    static constexpr float kBearRange = 20.f;
};

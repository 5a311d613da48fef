#pragma once
// Dresses a person of the crowd at random at start-up: one of its hats and one of its
// outfits are shown, the others hidden.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class RandomClothForNpc : public platform::Component {
public:
    std::vector<platform::Ref<platform::Object>> hats;
    std::vector<platform::Ref<platform::Object>> cloths;

    void Start() override;
};

#pragma once
// The colour gun's row of paint colours: one goes with every shot, all come back with every
// reload.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class ColorGun : public platform::Component {
public:
    static inline platform::Ref<ColorGun> instance;

    std::vector<platform::Ref<platform::Object>> colors;  // one per paint colour on the gun
    int num = 0;                                          // colours used since the last reload

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bus handlers: OnShoot (only while the colour gun is the current gun) and OnReload.
    void DeleteColors();
    void Reload();
};

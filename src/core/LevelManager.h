#pragma once
#include <memory>

#include "core/LevelData.h"
#include "platform/scene/Component.h"

// Loads the level catalog at creation; nothing else.
class LevelManager : public platform::Component {
public:
    void Awake() override;

    std::shared_ptr<const LevelData> _levelData;
};

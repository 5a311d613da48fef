#pragma once
#include <memory>

#include "core/LevelData.h"
#include "platform/scene/Component.h"

// RestartGame() (wired to a button or a timeline's end) completes the current level and loads
// the scene of the next one at once, without the level transition. Only the first call counts:
// a second one while that scene loads would skip a level.
class RestartController : public platform::Component {
public:
    void Start() override;
    void RestartGame();

    std::shared_ptr<const LevelData> _levelData;

private:
    bool _isRestarting = false;
};

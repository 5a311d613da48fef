#pragma once
// Counts the level's kills and headshots and shows both counts in two labels.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

class StatsManager : public platform::Component {
public:
    platform::Ref<platform::Text> killCountText;
    platform::Ref<platform::Text> headShotCountText;
    int killCount = 0;
    int headShot = 0;

    void OnEnable() override;
    void OnDisable() override;

    void KillEnemy();
    void HeadShot();

private:
    void Show();
};

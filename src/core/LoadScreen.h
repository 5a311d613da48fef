#pragma once
// The start-up scene's loading screen. Half a second after start it loads the first-run
// cinematic scene (build index 1) or the scene of the saved level, with activation held back;
// the bar follows the load; 3 s later the new scene may activate.
#include <memory>

#include "core/LevelData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Image.h"

class LoadScreen : public platform::Component {
public:
    // The bar: a filled image.
    platform::Ref<platform::Image> loadingBar;
    float loadingProgress = 0.f;
    std::shared_ptr<const LevelData> _levelData;

    static constexpr float kStartDelay = 0.5f;
    static constexpr float kHoldSeconds = 3.f;

    // Made with the start-up scene, before the first frame: reads the templates of the scenes
    // the screen and the cinematic go on to, so that their loads make no long frame.
    void Awake() override;
    void Start() override;

    // The build index the screen loads: 1 until the cinematic level was played, then the
    // scene of the saved level.
    int TargetSceneIndex() const;
    // Bar fill for a reported load progress: the load reports at most 0.9 while activation is
    // held back, so 0.9 reads as full.
    static float BarFill(float progress);

private:
    platform::Routine LoadRoutine();
    void ShowProgress(float fill);
};

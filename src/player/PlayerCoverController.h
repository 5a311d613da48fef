#pragma once
// Moves the character into and out of the current stop area's cover pose. Going into cover
// slides the body to the pose in 0.5 s and hides the dynamite button; leaving slides it back to
// the standing pose and offers the dynamite again. Either way the enemies turn to the character
// once the slide is over.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "player/CoverButtons.h"

class PlayerCoverController : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> character;  // the body that slides
    platform::Ref<platform::Object> defaultCoverPosition;
    platform::Ref<platform::Object> characterDefaultPose;  // standing, out of cover
    platform::Ref<platform::Object> currentCoverPose;
    platform::Ref<CoverButtons> coverButtons;  // found in the scene at start when not wired

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The cover pose of the area just entered; with none, the default pose (and a log line).
    void SetCoverPosition(platform::Object* pose);
    void OpenCover();
    // Hides the cover buttons and leaves cover (the walk is about to resume).
    void CloseCoverUI();
    // OnCoverIn: slide into the current cover pose.
    void CoverIn();
    // OnCoverExit: slide back to the standing pose.
    void CoverExit();
    // The quick return to the standing pose when the walk resumes.
    void CoverExitForWalkStart();
    // Raises UpdateEnemyRotation: enemies turn to face the character again.
    void UpdateEnemyRotation();

    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kWalkStartSeconds = 0.2f;

private:
    void SlideTo(platform::Object* pose, float seconds);
};

#pragma once
#include "platform/anim/PlayableDirector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// GoToTime(t), called from scene data, jumps `playableDirector`'s timeline to t and evaluates it
// at once; without a director it logs a warning and does nothing.
class TimelineEdit : public platform::Component {
public:
    platform::Ref<platform::PlayableDirector> playableDirector;

    void GoToTime(float t);
};

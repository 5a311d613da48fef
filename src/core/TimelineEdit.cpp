/*
 * Moves a timeline to a given time on request from scene data.
 */
#include "core/TimelineEdit.h"

#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"

void TimelineEdit::GoToTime(float t) {
    platform::PlayableDirector* director = playableDirector.Get();
    if (!director) {
        platform::Log::Warning("TimelineEdit: no timeline player set on " + GetObject()->Path());
        return;
    }
    director->SetTime(t);
    // SetTime only moves the clock; evaluating here applies the pose for that time without waiting
    // for playback.
    director->Evaluate();
}

RAILSHOT_COMPONENT(TimelineEdit) {
    t.Field("playableDirector", &TimelineEdit::playableDirector);
    t.Op("GoToTime", &TimelineEdit::GoToTime);
}

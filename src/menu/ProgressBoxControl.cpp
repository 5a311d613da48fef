/*
 * Sets a level box's two markers once at start, from its sibling index and the menu's current
 * level.
 */
#include "menu/ProgressBoxControl.h"

#include "core/LevelData.h"
#include "menu/MenuPlace.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(ProgressBoxControl) {
    t.Field("_pass", &ProgressBoxControl::_pass).Field("_current", &ProgressBoxControl::_current);
}

void ProgressBoxControl::Start() {
    Show(transform().SiblingIndex(), MenuPlace::Current(*LevelData::Load()).level);
}

// With lastLevel 2, boxes 0 and 1 show `_pass`, box 2 shows `_current` and later boxes show
// neither.
void ProgressBoxControl::Show(int index, int lastLevel) {
    if (platform::Object* pass = _pass.Get()) pass->SetActive(index < lastLevel);
    if (platform::Object* current = _current.Get()) current->SetActive(index == lastLevel);
}

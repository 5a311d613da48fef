#pragma once
// The way on from a level-end panel, shared by the win panel, the chest and the level-end gun
// shop: the dynamite progress panel while dynamite is still locked (it loads the next level
// itself), otherwise the next level straight away.

// True when the dynamite progress panel took over (it was opened and fills now).
bool OpenDynamiteProgress();
// Logs "Open Scene : <index>" with the saved current level's scene and loads it.
void LoadSavedLevel();

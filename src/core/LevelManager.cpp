/*
 * Takes the shared level catalog at creation and registers no scene fields.
 */
#include "core/LevelManager.h"

#include "platform/scene/Registry.h"

void LevelManager::Awake() {
    _levelData = LevelData::Load();
}

RAILSHOT_COMPONENT(LevelManager) {}

/*
 * Passes a call wired in scene data on to the GameManager instance; without an instance the call
 * does nothing.
 */
#include "core/MainMenuOpened.h"

#include "core/GameManager.h"
#include "platform/scene/Registry.h"

void MainMenuOpened::MainMenuOpen() {
    if (GameManager* gm = GameManager::instance.Get()) gm->MainMenuOpened();
}

RAILSHOT_COMPONENT(MainMenuOpened) {
    t.Op("MainMenuOpen", &MainMenuOpened::MainMenuOpen);
}

#pragma once
#include "platform/scene/Component.h"

// MainMenuOpen(), wired to the end of the start menu's opening, tells the level's GameManager
// that the menu is up.
class MainMenuOpened : public platform::Component {
public:
    void MainMenuOpen();
};

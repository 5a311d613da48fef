#pragma once
// Preferences of a player who is past the first-time guidance: the first level's lesson done,
// every feature button of the menu unlocked (four levels completed) with its pop-up seen, and
// the first-gun lesson done. Tests of the level scenes that are not about the guidance start
// from here.
#include <algorithm>
#include <string>

#include "platform/storage/Prefs.h"

namespace test {

inline void SeasonedPlayer() {
    using platform::PrefsStore;
    PrefsStore::SetInt("TutorialDoneLesson", 1);
    PrefsStore::SetInt("PlayedLevel", std::max(4, PrefsStore::GetInt("PlayedLevel", 0)));
    for (const char* button : {"ShopButton", "OutfitButton", "PassButton", "DailyButton"})
        PrefsStore::SetInt(std::string("IsShowPopUp") + button, 1);
    PrefsStore::SetInt("ISCompletedTutorialShopButton", 1);
}

}  // namespace test

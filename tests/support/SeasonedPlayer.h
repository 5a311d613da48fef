#pragma once
// Preferences of a player who is past the first-time guidance: the first level's lesson done,
// the gun shop unlocked (two levels completed), its pop-up seen and its first-gun lesson done.
// Tests of the level scenes that are not about the guidance start from here.
#include <algorithm>

#include "platform/storage/Prefs.h"

namespace test {

inline void SeasonedPlayer() {
    using platform::PrefsStore;
    PrefsStore::SetInt("TutorialDoneLesson", 1);
    PrefsStore::SetInt("PlayedLevel", std::max(2, PrefsStore::GetInt("PlayedLevel", 0)));
    PrefsStore::SetInt("IsShowPopUpShopButton", 1);
    PrefsStore::SetInt("ISCompletedTutorialShopButton", 1);
}

}  // namespace test

/*
 * Opens the hunt in two steps: StartMission() blocks play, shows the hat and starts the clock, and
 * the HandOver() routine gives play and the sniper controls back after the delay.
 */
#include "props/MissionRedHat.h"

#include "core/GameManager.h"
#include "missions/MissionWinCanvasControl.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(MissionRedHat) {
    t.Field("redHat", &MissionRedHat::redHat).Field("sniperUI", &MissionRedHat::sniperUI);
    t.Op("StartMission", &MissionRedHat::StartMission);
}

void MissionRedHat::StartMission() {
    if (GameManager* game = GameManager::instance.Get()) game->isGamePlayable = false;
    if (Object* hat = redHat.Get()) hat->SetActive(true);
    if (MissionWinCanvasControl* screen = MissionWinCanvasControl::Instance()) {
        screen->StartTimeControl();
        screen->OpenTimeUI();
    }
    // Hidden here so that the controls stay away during the wait, whatever state the scene left
    // them in.
    if (Object* ui = sniperUI.Get()) ui->SetActive(false);
    StartRoutine(HandOver());
}

Routine MissionRedHat::HandOver() {
    co_await Wait(kControlsDelay);
    // Looked up again rather than kept across the wait, since the manager may have changed by
    // then.
    if (GameManager* game = GameManager::instance.Get()) game->isGamePlayable = true;
    if (Object* ui = sniperUI.Get()) ui->SetActive(true);
}

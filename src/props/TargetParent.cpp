/*
 * Counts the targets at start-up and ends the mission when the count runs out:
 * DecreaseEnemyCount() closes play at once, and Complete() reports the win after a delay.
 */
#include "props/TargetParent.h"

#include "core/GameManager.h"
#include "hud/UIManager.h"
#include "missions/MissionWinCanvasControl.h"
#include "platform/scene/Registry.h"
#include "props/TargetPuppet.h"

using namespace platform;

RAILSHOT_COMPONENT(TargetParent) {
    t.Op("DecreaseEnemyCount", &TargetParent::DecreaseEnemyCount);
}

void TargetParent::Awake() {
    enemyCount = 0;
    // Only direct children are looked at; a puppet nested deeper is not counted.
    for (Transform* child : transform().Children())
        if (child->GetObject()->GetComponent<TargetPuppet>()) ++enemyCount;
}

void TargetParent::DecreaseEnemyCount() {
    enemyCount -= 1;
    // With 3 targets the calls leave 2, 1 and 0, and only the last gets past this line. Each
    // target must therefore report once.
    if (enemyCount >= 1) return;
    if (UIManager* ui = UIManager::instance.Get()) {
        ui->CloseDynamiteButton();
        ui->OpenMoneyUI();
    }
    if (GameManager* game = GameManager::instance.Get()) game->isGamePlayable = false;
    StartRoutine(Complete());
}

Routine TargetParent::Complete() {
    co_await Wait(kCompleteDelay);
    if (MissionWinCanvasControl* screen = MissionWinCanvasControl::Instance())
        screen->CompletedLevel();
}

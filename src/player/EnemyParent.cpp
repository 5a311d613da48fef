/*
 * Counts a group's enemies down and, at the last one, announces the clear to the rest of the game.
 * Start takes the count and the detection list once from the children, so both describe the group
 * as it stood then.
 */
#include "player/EnemyParent.h"

#include "core/EventManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyDetecting.h"
#include "hud/UIManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "player/PlayerController.h"
#include "player/StopBox.h"

using namespace platform;

RAILSHOT_COMPONENT(EnemyParent) {
    t.Field("stopBox", &EnemyParent::stopBox);
    t.Field("clearAreaEvent", &EnemyParent::clearAreaEvent);
    t.Op("DetectPlayer", &EnemyParent::DetectPlayer);
    t.Op("DecreaseEnemyCount", &EnemyParent::DecreaseEnemyCount);
}

void EnemyParent::Start() {
    enemyCount = GetEnemyControllerCount();
    enemyDetectingList.clear();
    for (Transform* child : transform().Children())
        for (EnemyDetecting* d : child->GetObject()->GetComponentsInChildren<EnemyDetecting>(true))
            enemyDetectingList.emplace_back(d);
}

// Looks at direct children only, whereas the detection list reaches deeper: an EnemyController
// nested further down is not counted.
int EnemyParent::GetEnemyControllerCount() const {
    int n = 0;
    for (Transform* child : transform().Children())
        if (child->GetObject()->GetComponent<EnemyController>()) ++n;
    return n;
}

void EnemyParent::DetectPlayer() {
    for (auto& d : enemyDetectingList)
        if (EnemyDetecting* e = d.Get()) e->DetectPlayer();
}

void EnemyParent::DecreaseEnemyCount() {
    enemyCount -= 1;
    // With three enemies, the calls leaving 2 and 1 return here; the third leaves 0 and goes on to
    // the clear.
    if (enemyCount > 0) return;
    StopBox* box = stopBox.Get();
    const bool finish = box && box->FinishPoint;
    // A group felled from another area where the character stands and fights must not send it
    // on: its own area's clear comes when the character walks into it.
    PlayerController* pc = PlayerController::instance.Get();
    // Without a stop box, a player who is not moving counts as standing elsewhere.
    const bool standingElsewhere = pc && !pc->isMoving && !(box && box->playerHasReached);
    // A finish point withholds only this event; the steps below still run.
    if (!finish && !standingElsewhere) EventManager::OnEnemyAreaClear.Raise();
    Log::Debug("DecreaseEnemy");
    if (box) box->EnemyAreaClear();
    if (UIManager* ui = UIManager::instance.Get()) ui->CloseDynamiteButton();
    clearAreaEvent.Invoke();
}

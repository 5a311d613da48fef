/*
 * Runs up to two polling routines on a real-time interval: one reports a lost connection, the
 * other shows or hides a panel through BackKeyManager. Each routine waits first and then calls its
 * one-step method, so nothing is checked during the first interval.
 */
#include "services/NetworkController.h"

#include "menu/BackKeyManager.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/DeviceStatus.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "services/RemoteConfigManager.h"

using namespace platform;

RAILSHOT_COMPONENT(NetworkController) {
    t.Base<SingletonBase>();
    t.Field("_noConnectionPanel", &NetworkController::_noConnectionPanel)
        .Field("blockWhenOffline", &NetworkController::blockWhenOffline);
}
RAILSHOT_COMPONENT(PushNotificationSetup) {}

bool NetworkController::Reachable() {
    return DeviceStatus::InternetReachability() != NetworkReachability::NotReachable;
}

void NetworkController::Start() {
    StartRoutine(NetworkControlEvent());
    if (blockWhenOffline) StartRoutine(NetworkControl());
}

// Checks that see offline, offline, online, offline report at the first and the fourth.
void NetworkController::CheckReport() {
    if (Reachable()) {
        _isSentEvent = false;
        return;
    }
    if (_isSentEvent) return;
    _isSentEvent = true;
    Log::Debug("no internet connection");
    if (GameAnalytics* analytics = GameAnalytics::Instance()) analytics->NewDesignEvent(kEventName);
}

Routine NetworkController::NetworkControlEvent() {
    while (true) {
        co_await WaitRealtime(kCheckSeconds);
        CheckReport();
        if (!IsActiveAndEnabled()) co_return;
    }
}

bool NetworkController::CheckPanel() {
    BackKeyManager* back = BackKeyManager::Instance();
    Object* panel = _noConnectionPanel.Get();
    const RemoteConfigManager* remote = RemoteConfigManager::Instance();
    if (!remote || !remote->GetNetworkControl()) {
        // The panel comes down before the routine ends, or it would stay up with no later check to
        // remove it.
        if (back && panel) back->RemoveUI(panel);
        return false;
    }
    // Without a back-key manager or a panel nothing can be shown, but the routine goes on and
    // looks again at the next check.
    if (!back || !panel) return true;
    if (Reachable())
        back->RemoveUI(panel);
    else
        back->SetUI(panel);
    return true;
}

Routine NetworkController::NetworkControl() {
    while (IsActiveAndEnabled()) {
        co_await WaitRealtime(kCheckSeconds);
        if (!CheckPanel()) co_return;
    }
}

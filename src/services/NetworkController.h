#pragma once
// Watches the device's internet reachability (every 2 s of real time) and reports each loss of
// connection once to the game analytics service ("No_Connection"): a spell offline is reported
// at its first check and not again until a check has seen the device back online.
//
// The no-connection panel (NetworkControl) holds the game with `_noConnectionPanel` while the
// device is offline and the remote setting "NETWORK_CONTROL" is on. It runs only where the scene
// asks for it (`blockWhenOffline`): nothing of the game needs the network (progress is local, the
// remote settings have built-in values, the ad buttons lock themselves without an ad), so by
// default an offline player plays on.
#include "core/Singleton.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class NetworkController : public Singleton<NetworkController> {
public:
    static constexpr float kCheckSeconds = 2.f;
    static constexpr const char* kEventName = "No_Connection";

    // Scene data.
    platform::Ref<platform::Object> _noConnectionPanel;
    bool blockWhenOffline = false;

    bool _isSentEvent = false;

    void Start() override;

    platform::Routine NetworkControlEvent();
    platform::Routine NetworkControl();
    // One step of each routine.
    void CheckReport();
    // False when the panel routine is to end.
    bool CheckPanel();

    static bool Reachable();
};

// Push messages have no role in the game.
class PushNotificationSetup : public platform::Component {};

#pragma once
// A scripting hook on a trigger volume: every time the player's body walks in, the scene's
// action list `StartEvent` runs. Other bodies are ignored.
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

class EventStarter : public platform::Component {
public:
    platform::ActionList StartEvent;

    void OnTriggerEnter(platform::Collider* other) override;
};

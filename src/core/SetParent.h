#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Re-parents its object under `parentPos` at start (keeping its place in the world). Without a
// `parentPos` it stays where it is.
class SetParent : public platform::Component {
public:
    platform::Ref<platform::Object> parentPos;

    void Start() override;
};

#pragma once
// Scene scripting on contact: runs action lists when something enters this object's
// trigger, leaves it, or collides with it. Optionally only for objects with a given tag.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

namespace platform {

class CollisionActions : public Component {
public:
    std::string onlyTag;  // empty: anything
    bool once = false;    // disable after the first action
    ActionList onTriggerEnter;
    ActionList onTriggerExit;
    ActionList onCollisionEnter;
    int contacts = 0;  // how many actions ran (for designers and tests)

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    bool Accepts(const Object* other) const;
    void Run(const ActionList& list);
};

}  // namespace platform

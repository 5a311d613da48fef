#pragma once
// The bot's aiming hand for the skills that pick their own targets (the sniper, mission
// props): it holds the finger down on a free point and drags the view onto a point in the
// world, closing the angle between the camera's forward and the point at the aiming rig's
// degrees per pixel, and lifts once the view has been on it for a moment.
#include <glm/glm.hpp>

namespace platform {
class World;
class Object;
}  // namespace platform

namespace app {

class Bot;

class BotAim {
public:
    // One frame of aiming at `point`. True in the frame it lifts the finger (the shot).
    // With `mayShoot` false it aims but keeps holding.
    bool Step(Bot& bot, platform::World& world, const glm::vec3& point, float toleranceDegrees,
              bool mayShoot);
    void Reset() { onSince_ = -1; }

    // The point's line of sight from the camera meets `target` (or one of its children) first.
    static bool InSight(const glm::vec3& point, const platform::Object* target);
    // The centre of the object's collider (its position when it has none).
    static glm::vec3 ColliderCentre(const platform::Object* o);

private:
    double onSince_ = -1;
};

}  // namespace app

// Physics components configured by scene data.
#include <fstream>

#include "PhysicsFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace physics_test {
namespace {

using SceneDataTest = PhysicsTest;

// Writes a scene to a scratch file, loads it into the fixture's world and reads fields back from
// components found by object name. The last part steps the simulation, so a value that reaches the
// component but not the physics engine still fails.
TEST_F(SceneDataTest, SceneFieldsConfigureColliderAndBodies) {
    const std::string path = test::ScratchDir("physics_scene") + "/scene.json";
    // The stream is a temporary that dies at the end of this statement, which flushes and closes
    // the file before it is loaded. A named stream could still hold the text in its buffer.
    std::ofstream(path) << R"({"name": "Physics", "objects": [
      {"name": "Floor", "layer": "Wall", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Stop", "position": [0, 0, 10],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 2], "center": [0, 1, 0]}]},
      {"name": "Ball", "position": [0, 3, 0],
       "components": [{"type": "SphereCollider", "radius": 0.5},
                      {"type": "Rigidbody", "mass": 2, "drag": 0.1, "constraints": "FreezeRotation"}]},
      {"name": "Player", "position": [3, 0, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": 1, "center": [0, 0.9, 0]},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "angularDrag": 0}]},
      {"name": "Needle", "components": [
        {"type": "BoxCollider2D", "size": [4, 40], "offset": [0, 20]}, {"type": "Rigidbody2D"}]},
      {"name": "Zone", "components": [{"type": "CircleCollider2D", "radius": 30, "isTrigger": true}]}
    ]})";
    std::string error;
    // Stops the test on failure, because the lookups below dereference their results without a
    // null check.
    ASSERT_TRUE(tw.world.LoadSceneFile(path, &error)) << error;

    auto* stop = tw.world.Find("Stop")->GetComponent<BoxCollider>();
    EXPECT_TRUE(stop->isTrigger);
    EXPECT_EQ(stop->size, vec3(4, 4, 2));
    EXPECT_EQ(stop->center, vec3(0, 1, 0));
    auto* ballBody = tw.world.Find("Ball")->GetComponent<Rigidbody>();
    EXPECT_EQ(ballBody->mass, 2.f);
    // Exact on purpose: the JSON 0.1 has to arrive as the same float as the literal.
    EXPECT_EQ(ballBody->drag, 0.1f);
    EXPECT_EQ(ballBody->constraints, RigidbodyConstraints::FreezeRotation);
    auto* cap = tw.world.Find("Player")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(cap->height, 1.8f);
    EXPECT_EQ(cap->center, vec3(0, 0.9f, 0));
    EXPECT_TRUE(tw.world.Find("Player")->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_EQ(tw.world.Find("Needle")->GetComponent<BoxCollider2D>()->offset, vec2(0, 20));
    EXPECT_EQ(tw.world.Find("Zone")->GetComponent<CircleCollider2D>()->radius, 30.f);

    // And they work: the floor stops rays on the "Wall" layer, the ball comes to rest on it.
    RaycastHit hit;
    // The floor's centre is at y -0.5 and it is 1 high, so its top is at 0 and a ray from y 5
    // travels 5. At x 5, z 5 the ray is inside the 20 by 20 floor and clear of the other 3D
    // colliders.
    ASSERT_TRUE(Physics::Raycast({5, 5, 5}, {0, -1, 0}, &hit, INFINITY, Layers::GetMask({"Wall"})));
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    Steps(100);
    // A ball of radius 0.5 resting on a floor top at 0 has its centre at 0.5.
    EXPECT_NEAR(tw.world.Find("Ball")->transform().Position().y, 0.5f, 0.02f);
}

// An unknown enum name must fail the whole load, not fall back to a default.
TEST_F(SceneDataTest, UnknownPhysicsFieldIsReported) {
    const std::string path = test::ScratchDir("physics_scene_bad") + "/scene.json";
    std::ofstream(path) << R"({"name": "Bad", "objects": [
      {"name": "Ball", "components": [{"type": "Rigidbody", "constraints": "FreezeEverything"}]}]})";
    std::string error;
    EXPECT_FALSE(tw.world.LoadSceneFile(path, &error));
    // Looks just for the field's name, so the wording of the message may change freely.
    EXPECT_NE(error.find("constraints"), std::string::npos) << error;
}

}  // namespace
}  // namespace physics_test

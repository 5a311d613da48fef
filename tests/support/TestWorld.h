#pragma once
// A world for tests: objects and components in a few lines, frames stepped at a fixed time
// step, input injected, log lines captured.
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace test {

class TestWorld {
public:
    TestWorld();
    ~TestWorld();

    platform::World world;
    float dt = 1.f / 60.f;

    platform::Object* Create(const std::string& name, platform::Object* parent = nullptr) {
        return world.CreateObject(name, parent);
    }
    // A new object carrying one component of type T.
    template <class T>
    T* Make(const std::string& name = "Object", platform::Object* parent = nullptr) {
        return Create(name, parent)->AddComponent<T>();
    }

    // Steps frames: Input::BeginFrame, then one world frame each.
    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void Advance(float seconds);

    // Pointer (and finger 0 in touch mode) as a person would use it; coordinates in pixels.
    void Down(float x, float y);
    void Move(float x, float y);
    void Up();
    void Tap(float x, float y);  // down, one frame, up, one frame

    // Log lines written since the world was made ("warning: text").
    std::vector<std::string> logs;
    bool Logged(const std::string& fragment) const;

private:
    glm::vec2 pointer_{0};
};

// A scratch folder under the build tree for this process, emptied on creation and removed
// when the process ends (kept with RAILSHOT_KEEP_SCRATCH=1).
std::string ScratchDir(const std::string& name);

}  // namespace test

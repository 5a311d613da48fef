/*
 * Turns calls made by name into lines of text, so a test can compare their order and arguments.
 * Trigger and Jump note the call first and then steer the animator on the same object, if there is
 * one. The blocks at the end bind the names used in event data to the methods.
 */
#include "AnimProbe.h"

#include <algorithm>
#include <cstdio>

#include "platform/anim/Animator.h"
#include "platform/scene/Registry.h"

namespace test {

void AnimProbe::Push(float f) {
    char buf[32];
    // Two fixed decimals: 1.5 is written as "Push 1.50".
    std::snprintf(buf, sizeof buf, "Push %.2f", f);
    calls.push_back(buf);
}

void AnimProbe::Trigger(const std::string& name) {
    calls.push_back("Trigger " + name);
    if (auto* a = GetComponent<platform::Animator>()) a->SetTrigger(name);
}

void AnimProbe::Jump(const std::string& state) {
    calls.push_back("Jump " + state);
    if (auto* a = GetComponent<platform::Animator>()) a->Play(state);
}

int AnimProbe::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

RAILSHOT_COMPONENT(AnimProbe) {
    t.Op("Ping", &AnimProbe::Ping);
    t.Op("Hit", &AnimProbe::Hit);
    t.Op("Say", &AnimProbe::Say);
    t.Op("Push", &AnimProbe::Push);
    t.Op("Trigger", &AnimProbe::Trigger);
    t.Op("Jump", &AnimProbe::Jump);
    t.Op("Off", &AnimProbe::Off);
}

RAILSHOT_COMPONENT(AnimProbeOther) {
    t.Op("Hit", &AnimProbeOther::Hit);
}

}  // namespace test

/*
 * Turns JSON text into controllers and timelines and registers them by name, so that tests need no
 * asset files.
 */
#pragma once
// In-memory controllers and timelines for the animation tests.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/Timeline.h"

namespace test {

// Parses controller JSON and makes it loadable under `name`.
inline std::shared_ptr<platform::AnimatorController> ProvideController(const std::string& name,
                                                                       const std::string& json) {
    std::string err;
    auto c = platform::AnimatorController::Parse(json, name + ".json", &err);
    EXPECT_TRUE(c) << err;
    // A failed parse fails the test with the parser's message, registers nothing and returns null
    // to the caller.
    if (c) platform::AnimatorController::Provide(name, c);
    return c;
}

// Works as ProvideController does, for timelines: register first, then look up by the same name.
inline std::shared_ptr<platform::TimelineAsset> ProvideTimeline(const std::string& name,
                                                                const std::string& json) {
    std::string err;
    auto t = platform::TimelineAsset::Parse(json, name + ".json", &err);
    EXPECT_TRUE(t) << err;
    if (t) platform::TimelineAsset::Provide(name, t);
    return t;
}

}  // namespace test

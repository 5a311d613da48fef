#pragma once
// The real scenes, played headless: a campaign scene with its mission map, or a mission scene
// started with a tap, and small look-ups of what the screen shows.
#include <string>

#include <gtest/gtest.h>

#include "missions/MissionData.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace test {

class MissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
        platform::PrefsStore::SetInt("PlayedCinematicLevel", 1);
    }
    void TearDown() override { platform::Time::SetTimeScale(1.f); }

    // The build index of a scene by name.
    int Index(const std::string& scene) { return MissionData::SceneIndexOf(scene); }
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(tw.world.LoadScene(Index(scene), &error)) << error;
        tw.Advance(1.f);  // the menu opens
    }
    // A mission scene, started with a tap on the free screen.
    void Start(const std::string& scene) {
        Load(scene);
        tw.Tap(540, 1000);
    }
    platform::Object* Find(const std::string& path) { return tw.world.Find(path); }
    bool Shown(const std::string& path) {
        platform::Object* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        platform::Object* o = Find(path);
        auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->PlainText() : "<none>";
    }
    std::string SpriteOf(const std::string& path) {
        platform::Object* o = Find(path);
        auto* i = o ? o->GetComponent<platform::Image>() : nullptr;
        return i ? i->sprite : "<none>";
    }
    void Click(const std::string& path) {
        platform::vec2 at;
        ASSERT_TRUE(platform::UiScreenCenter(Find(path), &at)) << path;
        tw.Tap(at.x, at.y);
    }
    template <class T>
    T* Get(const std::string& path) {
        platform::Object* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    TestWorld tw;
};

}  // namespace test

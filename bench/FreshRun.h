#pragma once
// As a new run of the program would start: nothing loaded yet, the same seed, a phone-sized
// screen, no stored preferences. The level and boss benchmarks begin every run with it.
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Timeline.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/DataAssets.h"
#include "platform/storage/Prefs.h"

namespace bench {

inline void FreshRun() {
    using namespace platform;
    AudioClip::ClearCache();
    TemplateAsset::ClearCache();
    AnimatorController::ClearCache();
    TimelineAsset::ClearCache();
    DataAssets::ClearCache();
    Log::SetPrintLevel(LogLevel::Off);
    Random::Seed(1);
    Input::Reset();
    Input::SetTouchMode(false);
    Screen::SetSize(1080, 1920);
    PrefsStore::DeleteAll();
}

}  // namespace bench

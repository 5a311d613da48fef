#pragma once
// The device's vibration. The game plays short clips (a shot, a button press) through one
// receiver, which can be switched off and given an output level 0..1. Every clip played is a
// log line ("haptics: shoot 40 ms at 0.60"); the window backend installs a rumble that a
// connected controller or haptic device feels. Where the device has no receiver (the setting
// "haptics.receiver" false) Receiver() is null and the game's vibration settings do nothing.
#include <functional>
#include <string>

#include "platform/scene/Record.h"

namespace platform {

// One vibration: how strong (0..1) and how long.
struct HapticClip {
    std::string name = "tap";
    float strength = 0.5f;
    float seconds = 0.03f;

    static void Reflect(RecordBuilder<HapticClip>& r);
};

class HapticReceiver {
public:
    bool hapticsEnabled = true;
    float outputLevel = 1.f;

    // Plays the clip when enabled and the level is above 0; false when nothing was played.
    bool Play(const HapticClip& clip);
};

class Haptics {
public:
    // A rumble of `strength` 0..1 for `milliseconds`; false when the device has none.
    using Backend = std::function<bool(float strength, int milliseconds)>;
    static void Install(Backend backend);  // nullptr: log lines only

    // The device's receiver, or null on a device without one.
    static HapticReceiver* Receiver();
    // Clips played since start (tests and the log).
    static int PlayedCount();
    // Back to a fresh receiver, enabled at level 1, and no count (tests).
    static void ResetForTests();
};

}  // namespace platform

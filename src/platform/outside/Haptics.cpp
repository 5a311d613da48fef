/*
 * Plays vibration clips through one shared receiver. Play scales and limits a clip, counts and
 * logs it, then passes it to the installed backend, if there is one. The receiver, backend and
 * count live in a single static state.
 */
#include "platform/outside/Haptics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"

namespace platform {

void HapticClip::Reflect(RecordBuilder<HapticClip>& r) {
    r.Field("name", &HapticClip::name)
        .Field("strength", &HapticClip::strength)
        .Field("seconds", &HapticClip::seconds);
}

namespace {
struct State {
    Haptics::Backend backend;
    HapticReceiver receiver;
    int played = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool HapticReceiver::Play(const HapticClip& clip) {
    // Written as a negated comparison so that a NaN level is refused too.
    if (!hapticsEnabled || !(outputLevel > 0.f)) return false;
    // A level above 1 does not amplify. Strength 0.6 at level 0.5 gives 0.30, and 0.04 seconds
    // gives 40 ms.
    const float strength = std::clamp(clip.strength * std::min(outputLevel, 1.f), 0.f, 1.f);
    const int ms = static_cast<int>(std::lround(std::clamp(clip.seconds, 0.f, 2.f) * 1000.f));
    ++S().played;
    char line[160];
    std::snprintf(line, sizeof line, "haptics: %.40s %d ms at %.2f", clip.name.c_str(), ms,
                  strength);
    Log::Info(line);
    // The backend's result is not used: the clip counts as played either way.
    if (S().backend) S().backend(strength, ms);
    return true;
}

void Haptics::Install(Backend backend) {
    S().backend = std::move(backend);
}

HapticReceiver* Haptics::Receiver() {
    if (!ServiceSettings::GetBool("haptics.receiver", true)) return nullptr;
    return &S().receiver;
}

int Haptics::PlayedCount() {
    return S().played;
}

void Haptics::ResetForTests() {
    // The installed backend stays.
    S().receiver = HapticReceiver{};
    S().played = 0;
}

}  // namespace platform

/*
 * Tracks enabled listeners in the order they were enabled. When the front one is disabled, Main()
 * moves on to the next, or returns nullptr if none is left.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/scene/Registry.h"

namespace platform {
namespace {
std::vector<AudioListener*>& EnabledListeners() {
    static std::vector<AudioListener*> all;
    return all;
}
}  // namespace

RAILSHOT_COMPONENT(AudioListener) {}

AudioListener* AudioListener::Main() {
    auto& all = EnabledListeners();
    return all.empty() ? nullptr : all.front();
}

void AudioListener::OnEnable() {
    auto& all = EnabledListeners();
    // Enabling twice neither duplicates an entry nor changes its place.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(EnabledListeners(), this);
}

}  // namespace platform

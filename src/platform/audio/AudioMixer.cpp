/*
 * Resolves parameter names to atomics and converts between decibels and gain. Setting, reading and
 * clearing by name share Find(), which matches names exactly. Named accesses are relaxed, so
 * another thread may see one parameter's change before another's.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

RAILSHOT_ENUM(AudioGroup, {{"SFX", 0}, {"Music", 1}});

std::atomic<float>* AudioMixer::Find(std::string_view name) {
    if (name == kMusic) return &music_;
    if (name == kSFX) return &sfx_;
    if (name == kCutoff) return &cutoff_;
    return nullptr;
}

const std::atomic<float>* AudioMixer::Find(std::string_view name) const {
    return const_cast<AudioMixer*>(this)->Find(name);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    std::atomic<float>* p = Find(name);
    if (!p) {
        Log::Warning("AudioMixer: no exposed parameter '" + std::string(name) + "'");
        return false;
    }
    // Checked before clamping, because std::clamp would let NaN through.
    if (std::isnan(value)) return false;
    if (p == &cutoff_)
        value = std::clamp(value, kMinCutoff, kOpenCutoff);
    else
        value = std::clamp(value, kSilentDb, kMaxDb);
    p->store(value, std::memory_order_relaxed);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float* value) const {
    const std::atomic<float>* p = Find(name);
    if (!p) return false;
    if (value) *value = p->load(std::memory_order_relaxed);
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    std::atomic<float>* p = Find(name);
    if (!p) return false;
    p->store(p == &cutoff_ ? kOpenCutoff : 0.f, std::memory_order_relaxed);
    return true;
}

// Leaves muting as it was.
void AudioMixer::ResetAll() {
    music_ = 0.f;
    sfx_ = 0.f;
    cutoff_ = kOpenCutoff;
}

float AudioMixer::GroupDb(AudioGroup group) const {
    return (group == AudioGroup::Music ? music_ : sfx_).load(std::memory_order_relaxed);
}

float AudioMixer::DbToGain(float db) {
    // The negated test also sends NaN to 0; at -80 dB the formula alone would give 0.0001.
    if (!(db > kSilentDb)) return 0.f;
    // For example, -20 dB gives 0.1 and 20 dB gives 10.
    return std::pow(10.f, std::min(db, kMaxDb) / 20.f);
}

float AudioMixer::GainToDb(float gain) {
    // Zero, negative and NaN gains stop here, before the logarithm.
    if (!(gain > 0.f)) return kSilentDb;
    return std::clamp(20.f * std::log10(gain), kSilentDb, kMaxDb);
}

AudioMixer* AudioMixer::Main() {
    if (World* w = World::Current()) return &w->GetSystem<AudioSystem>()->Mixer();
    // Shared by all calls made without a world; values set on it do not carry over to a world's
    // mixer.
    static AudioMixer spare;
    return &spare;
}

bool FieldCodec<AudioMixer*>::Read(const nlohmann::json& j, AudioMixer*& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string() || j.get<std::string>() != "Main") return ctx.Fail(Expected());
    // Resolved once, at read time: the field keeps this pointer even if the current world changes
    // later.
    out = AudioMixer::Main();
    return true;
}

}  // namespace platform

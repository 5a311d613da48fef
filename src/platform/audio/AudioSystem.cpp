/*
 * Plays voices across two threads. The game side keeps its own record of the voices in game_,
 * works out gain, pitch and pan, and sends commands through a ring; Render applies them to mix_,
 * mixes the voices into stereo, then filters and limits the sum. Voices that end come back through
 * a second ring, and only then is a slot reused. A generation number beside the slot tells a new
 * voice from an old one. With no output attached, LateUpdate calls Render itself without a buffer,
 * so sounds still run their course.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace platform {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kMaxPitch = 3.f;

// Leaves quiet signals alone and bends only the loudest peaks under full scale.
inline float Limit(float x) {
    // The curve meets the straight part at 0.9 with the same slope, so there is no corner to hear.
    // An input of 1.0 gives 0.9 + 0.1 * tanh(1), about 0.976, and no input gets past 1.
    const float a = std::abs(x);
    if (a <= 0.9f) return x;
    const float y = 0.9f + 0.1f * std::tanh((a - 0.9f) * 10.f);
    return x < 0.f ? -y : y;
}
}  // namespace

// ------------------------------------------------------------------ game thread

const AudioSystem::GameVoice* AudioSystem::Lookup(VoiceId id, int* slot) const {
    if (id == 0) return nullptr;
    // The low 16 bits hold the slot plus one and the bits above hold the generation: 0x30005 is
    // slot 4, generation 3.
    const int s = static_cast<int>(id & 0xFFFF) - 1;
    if (s < 0 || s >= kMaxVoices) return nullptr;
    const GameVoice& g = game_[static_cast<size_t>(s)];
    // An id kept after its slot was reused has an old generation and finds nothing. A stopped
    // voice that the mixer has not yet released is still found, so callers check live as well.
    if (!g.busy || g.gen != static_cast<uint32_t>(id >> 16)) return nullptr;
    if (slot) *slot = s;
    return &g;
}

void AudioSystem::Send(const Command& c) {
    // Once one command waits, later ones must queue behind it; otherwise an End could overtake its
    // own Begin and the voice would play on.
    if (!overflow_.empty() || !commands_.Push(c)) overflow_.push_back(c);
}

void AudioSystem::FlushOverflow() {
    while (!overflow_.empty() && commands_.Push(overflow_.front())) overflow_.pop_front();
}

void AudioSystem::ComputeParams(const GameVoice& g, const AudioSource& s, float* gain, float* pitch,
                                float* pan, bool* loop) const {
    // A negative volume counts as silence and does not invert the signal.
    float v = s.mute ? 0.f : std::max(s.volume, 0.f) * g.scale;
    float p = 0.f;
    const float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    if (blend > 0.f) {
        // Without a listener, a 3D source plays like a 2D one: full volume, centred.
        if (const AudioListener* l = AudioListener::Main()) {
            const vec3 d = s.transform().Position() - l->transform().Position();
            const float dist = glm::length(d);
            // The small floor keeps the division below from being 0 / 0 when the minimum distance
            // is zero.
            const float minD = std::max(s.minDistance, 1e-3f);
            float fall = dist <= minD ? 1.f : minD / dist;
            // Inverse distance never reaches zero by itself, so the sound is cut at the maximum
            // distance, taken as no less than the minimum.
            if (dist >= std::max(s.maxDistance, minD)) fall = 0.f;
            // Blends between no falloff and all of it: minimum 2 and distance 8 give 0.25, and a
            // blend of 0.5 then gives 0.625.
            v *= 1.f + (fall - 1.f) * blend;
            // The cosine of the angle to the listener's right: 1 is fully right, 0 ahead or
            // behind. Right on top of the listener there is no direction, so the pan stays
            // centred.
            if (dist > 1e-4f) p = glm::dot(l->transform().Right(), d / dist) * blend;
        }
    }
    *gain = v;
    *pitch = std::clamp(s.pitch, 0.f, kMaxPitch);
    *pan = p;
    *loop = !g.oneShot && s.loop;
}

VoiceId AudioSystem::Start(AudioSource* source, const AudioClipRef& clip, float volumeScale,
                           bool oneShot) {
    if (!source || !clip || clip->Frames() == 0) return 0;
    // Done before the search so that voices the mixer has just released can be taken at once.
    FlushOverflow();
    DrainFreed();
    int slot = -1;
    for (int i = 0; i < kMaxVoices; ++i)
        if (!game_[static_cast<size_t>(i)].busy) {
            slot = i;
            break;
        }
    if (slot < 0) {
        // Rate-limited: a burst of shots with every voice taken would flood the log.
        if (Time::RealTime() - lastWarning_ > 1.0) {
            lastWarning_ = Time::RealTime();
            Log::Warning("AudioSystem: every voice is busy; '" + clip->Name() + "' not played");
        }
        return 0;
    }
    GameVoice& g = game_[static_cast<size_t>(slot)];
    // A new generation makes ids and messages of the slot's former voice stale; zero is skipped
    // when the count wraps.
    g.gen = (g.gen + 1) & 0xFFFFFFFFu;
    if (g.gen == 0) g.gen = 1;
    // busy lasts until the mixer gives the slot back, while live ends as soon as the game stops
    // the voice.
    g.busy = g.live = true;
    g.oneShot = oneShot;
    g.paused = false;
    g.scale = std::max(volumeScale, 0.f);
    // This reference keeps the clip alive while the mixer uses the raw pointer sent below;
    // DrainFreed drops it.
    g.clip = clip;
    g.source = source->GetHandle();
    g.group = source->output;
    // Stored as already sent, so SyncVoices sends nothing until something differs from the Begin
    // command.
    ComputeParams(g, *source, &g.sentGain, &g.sentPitch, &g.sentPan, &g.sentLoop);
    g.sentPaused = false;

    Command c;
    c.kind = Command::Begin;
    c.slot = static_cast<uint16_t>(slot);
    c.gen = g.gen;
    c.clip = clip.get();
    c.frames = clip->Frames();
    c.channels = clip->Channels();
    c.rate = clip->Frequency();
    c.group = static_cast<uint8_t>(g.group);
    c.gain = g.sentGain;
    c.pitch = g.sentPitch;
    c.pan = g.sentPan;
    c.loop = g.sentLoop;
    Send(c);
    return MakeId(slot, g.gen);
}

void AudioSystem::Stop(VoiceId voice) {
    int slot = 0;
    const GameVoice* cg = Lookup(voice, &slot);
    if (!cg || !cg->live) return;
    GameVoice& g = game_[static_cast<size_t>(slot)];
    // Only live is cleared. The slot and its clip stay taken until the mixer reports the voice
    // finished, since it may still be reading the samples.
    g.live = false;
    Command c;
    c.kind = Command::End;
    c.slot = static_cast<uint16_t>(slot);
    c.gen = g.gen;
    Send(c);
}

void AudioSystem::StopAllOf(const AudioSource* source) {
    if (!source) return;
    const Handle h = source->GetHandle();
    for (int i = 0; i < kMaxVoices; ++i) {
        const GameVoice& g = game_[static_cast<size_t>(i)];
        if (g.live && g.source == h) Stop(MakeId(i, g.gen));
    }
}

void AudioSystem::SetPausedAllOf(const AudioSource* source, bool paused) {
    if (!source) return;
    const Handle h = source->GetHandle();
    for (GameVoice& g : game_)
        if (g.live && g.source == h) g.paused = paused;
    // Sent at once and not at the next LateUpdate, together with any other change that is due.
    SyncVoices();
}

bool AudioSystem::IsActive(VoiceId voice) const {
    const GameVoice* g = Lookup(voice);
    return g && g->live;
}

int AudioSystem::ActiveVoiceCount() const {
    return static_cast<int>(
        std::count_if(game_.begin(), game_.end(), [](auto& g) { return g.live; }));
}

int AudioSystem::ActiveVoiceCountOf(const AudioSource* source) const {
    if (!source) return 0;
    const Handle h = source->GetHandle();
    return static_cast<int>(std::count_if(game_.begin(), game_.end(),
                                          [&](auto& g) { return g.live && g.source == h; }));
}

void AudioSystem::DrainFreed() {
    Freed f;
    while (freed_.Pop(f)) {
        if (f.slot >= kMaxVoices) continue;
        GameVoice& g = game_[f.slot];
        // A report for an earlier generation must not free the voice that now holds the slot.
        if (!g.busy || g.gen != f.gen) continue;
        g.busy = g.live = false;
        g.clip.reset();
        g.source = {};
    }
}

// Sends what changed since the last frame: volume and pitch tweens, mute, pause, the
// listener moving past a 3D source.
void AudioSystem::SyncVoices() {
    for (int i = 0; i < kMaxVoices; ++i) {
        GameVoice& g = game_[static_cast<size_t>(i)];
        if (!g.live) continue;
        // Looked up by handle on every pass, so a source that has gone is noticed here and its
        // voice is stopped.
        auto* s = static_cast<AudioSource*>(static_cast<Component*>(HandleTable::Get(g.source)));
        if (!s) {
            Stop(MakeId(i, g.gen));
            continue;
        }
        float gain, pitch, pan;
        bool loop;
        ComputeParams(g, *s, &gain, &pitch, &pan, &loop);
        // Exact comparison is enough, since unchanged inputs give the same floats. It is made
        // against the last values sent, so slow changes are not lost.
        if (gain == g.sentGain && pitch == g.sentPitch && pan == g.sentPan && loop == g.sentLoop &&
            g.paused == g.sentPaused && s->output == g.group)
            continue;
        g.group = s->output;
        g.sentGain = gain;
        g.sentPitch = pitch;
        g.sentPan = pan;
        g.sentLoop = loop;
        g.sentPaused = g.paused;
        Command c;
        c.kind = Command::Change;
        c.slot = static_cast<uint16_t>(i);
        c.gen = g.gen;
        c.gain = gain;
        c.pitch = pitch;
        c.pan = pan;
        c.loop = loop;
        c.paused = g.paused;
        c.group = static_cast<uint8_t>(g.group);
        Send(c);
    }
}

void AudioSystem::LateUpdate(float) {
    FlushOverflow();
    DrainFreed();
    SyncVoices();
    if (!OutputAttached()) {
        // The fraction of a frame is carried over: 735.6 renders 735, and the 0.6 left joins the
        // next step. Unscaled time keeps sounds running while the game is slowed or paused.
        headlessCarry_ += static_cast<double>(Time::UnscaledDeltaTime()) * kHeadlessRate;
        const int frames = static_cast<int>(headlessCarry_);
        headlessCarry_ -= frames;
        // Commands the ring had no room for go through first, a ring's worth at a time.
        while (!overflow_.empty()) {
            // Rendering zero frames only empties the command ring, which makes room for the next
            // batch.
            FlushOverflow();
            Render(nullptr, 0, kHeadlessRate);
        }
        if (frames > 0) Render(nullptr, frames, kHeadlessRate);
        DrainFreed();
    }
}

void AudioSystem::AttachOutput(int sampleRate) {
    // Sound is heard from now on: the built-in sounds are made (on the sound worker).
    if (sampleRate > 0) AudioClip::SynthesizeAhead();
    // Written before the release store below, so a thread that sees the flag through an acquire
    // load also sees the rate.
    outputRate_ = sampleRate;
    attached_.store(sampleRate > 0, std::memory_order_release);
}

void AudioSystem::DetachOutput() {
    attached_.store(false, std::memory_order_release);
    outputRate_ = 0;
}

// ------------------------------------------------------------------ audio thread

void AudioSystem::Biquad::SetLowPass(float cutoff, float rate) {
    // The cookbook low pass with Q = 1/sqrt(2) (maximally flat).
    const float w0 = 2.f * kPi * cutoff / rate;
    const float cw = std::cos(w0);
    const float alpha = std::sin(w0) / (2.f * 0.70710678f);
    const float a0 = 1.f + alpha;
    // Everything is divided by a0, which leaves a gain of 1 at zero frequency. The cutoff must
    // stay below half the rate; Render caps it at 0.45.
    b0 = (1.f - cw) * 0.5f / a0;
    b1 = (1.f - cw) / a0;
    b2 = b0;
    a1 = -2.f * cw / a0;
    a2 = (1.f - alpha) / a0;
}

void AudioSystem::Finish(int slot, MixVoice& v) {
    v.on = false;
    Freed f;
    f.slot = static_cast<uint16_t>(slot);
    f.gen = v.gen;
    freed_.Push(f);  // never full: a slot has at most one voice to free
}

void AudioSystem::Render(float* out, int frames, int sampleRate) {
    // Cleared before the busy test, so a call that is turned away still hands back silence and not
    // old memory.
    if (out && frames > 0) std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    if (rendering_.test_and_set(std::memory_order_acquire)) return;  // never mix twice at once

    Command c;
    while (commands_.Pop(c)) {
        if (c.slot >= kMaxVoices) continue;
        MixVoice& v = mix_[c.slot];
        switch (c.kind) {
            case Command::Begin:
                if (v.on) Finish(c.slot, v);
                // A full reset, so position, sample pointer and pause state of the slot's last
                // voice cannot leak into this one.
                v = MixVoice{};
                v.on = v.fresh = true;
                v.gen = c.gen;
                v.clip = c.clip;
                v.frames = c.frames;
                v.channels = c.channels;
                v.rate = c.rate;
                v.group = c.group;
                v.gain = c.gain;
                v.pitch = c.pitch;
                v.pan = c.pan;
                v.loop = c.loop;
                break;
            case Command::Change:
                // A change for a voice that has ended, or whose slot was taken over, is dropped.
                if (!v.on || v.gen != c.gen) break;
                v.gain = c.gain;
                v.pitch = c.pitch;
                v.pan = c.pan;
                v.loop = c.loop;
                v.paused = c.paused;
                v.group = c.group;
                break;
            case Command::End:
                if (v.on && v.gen == c.gen) Finish(c.slot, v);
                break;
        }
    }
    // Commands have been applied by now, which is all a call with zero frames is meant to do.
    if (frames <= 0 || sampleRate <= 0) {
        rendering_.clear(std::memory_order_release);
        return;
    }

    // Read once a block, so all voices use the same values. The order must follow the values of
    // AudioGroup, because a voice's group is the index.
    const float groupGain[2] = {mixer_.GroupGain(AudioGroup::SFX),
                                mixer_.GroupGain(AudioGroup::Music)};
    for (int s = 0; s < kMaxVoices; ++s) {
        MixVoice& v = mix_[static_cast<size_t>(s)];
        if (!v.on || v.paused || v.pitch <= 0.f) continue;  // pitch 0 holds the voice still
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves by
        // 0.5.
        const double step = static_cast<double>(v.rate) / sampleRate * v.pitch;
        const double length = static_cast<double>(v.frames);
        // A sound whose samples are still being made plays silent meanwhile, in time.
        if (out && !v.data) v.data = v.clip ? v.clip->ReadySamples() : nullptr;
        if (!out || !v.data) {
            // Moves a whole block at once, so samples that arrive late join at the right place.
            // fresh stays set, and the voice then starts at its proper gain.
            v.pos += step * frames;
            if (v.loop)
                v.pos = std::fmod(v.pos, length);
            else if (v.pos >= length)
                Finish(s, v);
            continue;
        }
        const float g = v.gain * groupGain[v.group & 1];
        // Panning only lowers the far side: centre leaves both at full gain, and 0.5 gives left
        // 0.5, right 1.
        const float targetL = g * std::min(1.f, 1.f - v.pan);
        const float targetR = g * std::min(1.f, 1.f + v.pan);
        // A new voice takes its gain at once; gliding up from zero would soften its attack.
        if (v.fresh) {
            v.curL = targetL;
            v.curR = targetR;
            v.fresh = false;
        }
        // Gains glide across the block so that volume changes never click.
        const float dl = (targetL - v.curL) / static_cast<float>(frames);
        const float dr = (targetR - v.curR) / static_cast<float>(frames);
        float gl = v.curL, gr = v.curR;
        const int ch = v.channels;
        bool ended = false;
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= length) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                // fmod and not one subtraction, because a fast voice may step over more than the
                // length of a very short clip.
                v.pos = std::fmod(v.pos, length);
            }
            const int i0 = static_cast<int>(v.pos);
            // Linear interpolation: position 10.25 takes three quarters of frame 10 and a quarter
            // of frame 11.
            const float frac = static_cast<float>(v.pos - i0);
            int i1 = i0 + 1;
            const bool wrapNext = i1 >= v.frames;
            // After the last frame, a loop blends into its first one; a voice that does not loop
            // blends into silence instead.
            if (wrapNext) i1 = 0;
            const float* a = v.data + static_cast<size_t>(i0) * ch;
            const float* b = v.data + static_cast<size_t>(i1) * ch;
            const float bl = wrapNext && !v.loop ? 0.f : b[0];
            const float sl = a[0] + (bl - a[0]) * frac;
            float sr = sl;
            if (ch == 2) {
                const float br = wrapNext && !v.loop ? 0.f : b[1];
                sr = a[1] + (br - a[1]) * frac;
            }
            // Stepped before use, so the last frame of the block reaches the target.
            gl += dl;
            gr += dr;
            out[2 * i] += sl * gl;
            out[2 * i + 1] += sr * gr;
            v.pos += step;
        }
        // Set exactly, so rounding in the steps does not build up from block to block.
        v.curL = targetL;
        v.curR = targetR;
        // Also catches a voice that ends exactly with the block, freeing its slot now and not a
        // block later.
        if (ended || (!v.loop && v.pos >= length)) Finish(s, v);
    }

    if (!out) {
        rendering_.clear(std::memory_order_release);
        return;
    }
    // The low pass ("Cutoff freq"): the cutoff glides (about 30 ms) towards the mixer's
    // value; near the top of the band the filter is left out, though it keeps running so
    // that it comes back in without a click.
    const float target = mixer_.CutoffHz();
    // Depends on the block's duration, so the glide takes the same time at any block size: 10 ms
    // gives 1 - exp(-1/3), about 0.28 of the way.
    const float k = 1.f - std::exp(-static_cast<float>(frames) / (0.03f * sampleRate));
    // Moves in the logarithm, so halfway from 1000 to 4000 Hz is 2000, an even sweep to the ear.
    // Both values must be above zero.
    cutoff_ = std::exp(std::log(cutoff_) + (std::log(target) - std::log(cutoff_)) * k);
    const float nyquistCap = 0.45f * static_cast<float>(sampleRate);
    const float fc = std::min(cutoff_, nyquistCap);
    // New coefficients only when the cutoff has moved by more than one percent or the rate has
    // changed, which saves the sine and cosine on steady blocks.
    if (std::abs(fc - filterCutoff_) > 0.01f * fc || filterRate_ != sampleRate) {
        filter_.SetLowPass(fc, static_cast<float>(sampleRate));
        filterCutoff_ = fc;
        filterRate_ = sampleRate;
    }
    const bool open = cutoff_ >= nyquistCap;
    for (int i = 0; i < frames; ++i) {
        const float l = filter_.Run(0, out[2 * i]);
        const float r = filter_.Run(1, out[2 * i + 1]);
        // The limiter comes last, after all voices are summed and filtered, because only here is
        // the final peak known.
        out[2 * i] = Limit(open ? out[2 * i] : l);
        out[2 * i + 1] = Limit(open ? out[2 * i + 1] : r);
    }
    rendering_.clear(std::memory_order_release);
}

}  // namespace platform

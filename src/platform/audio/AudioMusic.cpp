// The chapters' music pieces and the level's end jingles: a small band (percussion, bass,
// guitar, whistle, trumpet, strings, bell) plays an arranged score into a stereo bed.
//
// Every note an instrument plays is rendered once and mixed in wherever the score asks for
// it, so a piece of a hundred seconds costs little more than its distinct notes. A piece is
// a loop: notes and the reverb's tail that ring past its end are folded back onto its start,
// so it goes round without a seam; it is long enough that no level hears it come round.
#include <unordered_map>
#include <utility>

#include "platform/audio/SynthKit.h"

namespace platform::audio_synth {
namespace {

// ---------------------------------------------------------------- instruments

enum class Inst : uint8_t {
    Kick,
    Tom,
    Block,
    Shaker,
    Brush,
    Crash,
    Guitar,  // a steel string, plucked
    Twang,   // the same string, brighter, with a slow tremolo
    Bass,
    Whistle,
    Trumpet,
    Muted,  // the trumpet with a mute: darker, with a wide vibrato
    Strings,
    Bell,
};

Mono KickDrum(Rng& rng) {
    Mono b = MakeMono(0.45f);
    float phase = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        phase += (48.f + 80.f * std::exp(-t / 0.03f)) / kFs;
        phase -= std::floor(phase);
        b[i] = std::sin(kTwoPi * phase) * Env(t, 0.001f, 0.16f) +
               rng.Noise() * Env(t, 0.0002f, 0.002f) * 0.3f;
    }
    return b;
}

Mono TomDrum(int note, Rng& rng) {
    Mono b = MakeMono(0.6f);
    const float f = Midi(note);
    float phase = 0.f;
    Svf skin;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        phase += f * (1.f + 0.5f * std::exp(-t / 0.02f)) / kFs;
        phase -= std::floor(phase);
        b[i] = std::sin(kTwoPi * phase) * Env(t, 0.001f, 0.18f) +
               skin.Band(rng.Noise(), f * 2.f, 1.5f) * Env(t, 0.001f, 0.04f) * 0.6f;
    }
    return b;
}

// Coconut shells on a board: the galloping horse.
Mono WoodBlock(int note, Rng& rng) {
    Mono b = MakeMono(0.12f);
    const float f = Midi(note);
    Svf shell;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        b[i] = shell.Band(rng.Noise(), f, 8.f) * Env(t, 0.0005f, 0.018f) * 3.f +
               std::sin(kTwoPi * f * 0.5f * t) * Env(t, 0.0005f, 0.012f) * 0.5f;
    }
    return b;
}

// A stroke of filtered noise: the shaker's grains, the brush's wires.
Mono NoiseHit(float seconds, float hz, float q, float attack, float decay, Rng& rng) {
    Mono b = MakeMono(seconds);
    Svf filter;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        b[i] = filter.Band(rng.Noise(), hz, q) * Env(t, attack, decay);
    }
    return b;
}

Mono CrashHit(Rng& rng) {
    Mono b = MakeMono(2.5f);
    Svf hi, shimmer;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        const float n = rng.Noise();
        b[i] = (hi.High(n, 4000.f) + shimmer.Band(n, 6500.f, 3.f) * 0.8f) * Env(t, 0.001f, 0.7f);
    }
    return b;
}

// A plucked string (Karplus-Strong) held for `hold` seconds, then damped. The loop is tuned
// to the fraction of a sample with an all-pass, so chords stay in tune up the neck.
Mono String(int note, float hold, float ring, float brightness, Rng& rng) {
    const float f = Midi(note);
    Mono b = MakeMono(hold + 0.06f);
    const float delay = kFs / f - 0.5f;  // the averaging filter adds half a sample
    int length = static_cast<int>(delay);
    float frac = delay - static_cast<float>(length);
    if (frac < 0.1f) {
        --length;
        frac += 1.f;
    }
    length = std::max(length, 2);
    const float c = (1.f - frac) / (1.f + frac);
    const float loss = std::pow(0.001f, 1.f / (f * ring));  // -60 dB after `ring` seconds
    std::vector<float> line(static_cast<size_t>(length));
    Svf pick;
    for (float& v : line) v = pick.Low(rng.Noise(), f * brightness);
    size_t k = 0;
    float prev = 0.f, apIn = 0.f, apOut = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        const float x = line[k];
        const float avg = 0.5f * (x + prev);
        prev = x;
        const float ap = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = ap;
        line[k] = ap * loss;
        if (++k == line.size()) k = 0;
        const float damp = t > hold ? std::exp(-(t - hold) / 0.015f) : 1.f;
        b[i] = x * damp;
    }
    return b;
}

Mono TwangString(int note, float hold, Rng& rng) {
    Mono b = String(note, hold, 2.5f, 14.f, rng);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        b[i] *= 1.f - 0.25f * (0.5f + 0.5f * std::sin(kTwoPi * 5.f * t));
    }
    return b;
}

Mono BassString(int note, float hold, Rng& rng) {
    Mono b = String(note, hold, 1.4f, 5.f, rng);
    const float f = Midi(note);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        const float damp = t > hold ? std::exp(-(t - hold) / 0.015f) : 1.f;
        b[i] += std::sin(kTwoPi * f * t) * Env(t, 0.004f, 0.5f) * damp * 0.5f;
    }
    return b;
}

// Vibrato that grows in as a held note goes on.
float Vibrato(float t, float depth, float rate, float delay) {
    const float grow = std::clamp((t - delay) / 0.25f, 0.f, 1.f);
    return 1.f + depth * grow * std::sin(kTwoPi * rate * t);
}

// The player finds the note from `cents` below within the first few tens of milliseconds.
float Scoop(float t, float cents, float time) {
    return t < 8.f * time ? std::exp2(-cents / 1200.f * std::exp(-t / time)) : 1.f;
}

// Swell in, hold, let go.
float Swell(float t, float attack, float hold, float release) {
    if (t < attack) return t / attack;
    if (t < hold) return 1.f;
    return std::exp(-(t - hold) / release);
}

Mono WhistleNote(int note, float hold, Rng& rng) {
    Mono b = MakeMono(hold + 0.3f);
    const float f = Midi(note);
    float phase = 0.f;
    Svf breath;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        const float fi = f * Scoop(t, 60.f, 0.04f) * Vibrato(t, 0.012f, 5.5f, 0.15f);
        phase += fi / kFs;
        phase -= std::floor(phase);
        const float env = Swell(t, 0.03f, hold, 0.06f);
        b[i] = (std::sin(kTwoPi * phase) + 0.04f * std::sin(2.f * kTwoPi * phase) +
                breath.Band(rng.Noise(), f, 6.f) * 0.25f) *
               env;
    }
    return b;
}

Mono TrumpetNote(int note, float hold, bool muted, Rng& rng) {
    Mono b = MakeMono(hold + 0.3f);
    const float f = Midi(note);
    float phase = 0.f;
    Svf tone, air;
    float cutoff = f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        const float fi = f * Scoop(t, 36.f, 0.03f) *
                         (muted ? Vibrato(t, 0.02f, 4.5f, 0.1f) : Vibrato(t, 0.006f, 5.f, 0.2f));
        phase += fi / kFs;
        phase -= std::floor(phase);
        const float env = Swell(t, 0.03f, hold, 0.08f) * (0.8f + 0.2f * std::exp(-t / 0.08f));
        // The bell opens with the breath: brighter when blown harder (the filter follows a
        // few hundred times a second, which the ear cannot tell from every sample).
        if (i % 64 == 0) cutoff = f * (muted ? 1.5f + 2.f * env : 2.f + 6.f * env);
        const float v = tone.Low(Saw(phase, fi / kFs), cutoff, 1.2f) +
                        air.Band(rng.Noise(), f * 3.f, 2.f) * 0.04f;
        b[i] = v * env;
    }
    return b;
}

Mono StringsNote(int note, float hold) {
    Mono b = MakeMono(hold + 1.2f);
    const float f = Midi(note);
    float p[3] = {0.f, 0.33f, 0.67f};
    const float detune[3] = {0.995f, 1.f, 1.005f};
    Svf lp;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        float v = 0.f;
        for (int k = 0; k < 3; ++k) {
            const float fk = f * detune[k];
            p[k] += fk / kFs;
            p[k] -= std::floor(p[k]);
            v += Saw(p[k], fk / kFs);
        }
        b[i] = lp.Low(v, 1800.f) * Swell(t, 0.25f, hold, 0.4f) / 3.f;
    }
    return b;
}

Mono BellNote(int note) {
    Mono b = MakeMono(2.5f);
    const float f = Midi(note);
    const float ratio[4] = {1.f, 2.76f, 5.4f, 8.93f};
    const float level[4] = {1.f, 0.5f, 0.25f, 0.12f};
    const float decay[4] = {0.9f, 0.45f, 0.2f, 0.1f};
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        float v = 0.f;
        for (int k = 0; k < 4; ++k)
            v += std::sin(kTwoPi * f * ratio[k] * t) * Env(t, 0.001f, decay[k]) * level[k];
        b[i] = v;
    }
    return b;
}

// ---------------------------------------------------------------- the band

// A stereo bed the band plays into. A loop folds whatever rings past its end back onto its
// start; a jingle just ends.
class Band {
public:
    Band(float bpm, float seconds, bool loop, uint32_t seed)
        : beat_(60.f / bpm), loop_(loop), rng_(seed) {
        frames_ = PieceFramesOf(seconds);
        out_.assign(frames_ * 2, 0.f);
        send_.assign(frames_, 0.f);
    }
    Band(float bpm, int bars, uint32_t seed) : Band(bpm, 240.f / bpm * bars, true, seed) {}

    float Beat() const { return beat_; }
    Rng& Random() { return rng_; }

    // One note: `beats` long (percussion ignores it), at `gain`, panned -1 (left) to 1,
    // with `wet` of it sent to the room. A little looseness in time and touch keeps the
    // band from sounding like a machine.
    void Play(Inst inst, float atBeat, int note, float beats, float gain, float pan,
              float wet = 0.15f) {
        const float loose = rng_.Range(-0.004f, 0.004f);
        const float touch = rng_.Range(0.9f, 1.f);
        const float at = std::max(0.f, atBeat * beat_ + loose);
        Mix(Note(inst, note, beats * beat_), at, gain * touch, pan, wet);
    }

    // A chord, string by string: a down stroke from the low string, an up stroke from the
    // high one.
    void Strum(float atBeat, const int* notes, int count, float beats, float gain, float pan,
               bool down = true, float spread = 0.012f, float wet = 0.12f) {
        for (int i = 0; i < count; ++i) {
            const int s = down ? i : count - 1 - i;
            Play(Inst::Guitar, atBeat + spread * static_cast<float>(i) / beat_, notes[s], beats,
                 gain, pan, wet);
        }
    }

    // The twang with its tape echo: three fading repeats, alternately left and right.
    void Twang(float atBeat, int note, float beats, float gain, float pan) {
        const Mono& n = Note(Inst::Twang, note, beats * beat_);
        for (int k = 0; k < 4; ++k) {
            const float at = atBeat * beat_ + 0.75f * beat_ * static_cast<float>(k);
            Mix(n, at, gain * std::pow(0.4f, static_cast<float>(k)), k % 2 ? -pan : pan, 0.35f);
        }
    }

    // A melody: {note, beats} in turn from `atBeat`; note 0 is a rest.
    void Line(Inst inst, float atBeat, std::initializer_list<std::pair<int, float>> notes,
              float gain, float pan, int transpose = 0, float wet = 0.3f) {
        float at = atBeat;
        for (const auto& [note, beats] : notes) {
            if (note > 0) Play(inst, at, note + transpose, beats * 0.95f, gain, pan, wet);
            at += beats;
        }
    }

    // Mixes down: the room (a small Schroeder reverb on the send) and the peak level.
    std::vector<float> Finish(float peak) {
        Room();
        audio_synth::Finish(out_, peak, 2, !loop_);
        return std::move(out_);
    }

private:
    // Each distinct note is rendered once.
    const Mono& Note(Inst inst, int note, float seconds) {
        const int ms = static_cast<int>(std::lround(seconds * 1000.f));
        const uint64_t key = (static_cast<uint64_t>(inst) << 48) |
                             (static_cast<uint64_t>(note & 0xFF) << 32) | static_cast<uint32_t>(ms);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        Rng rng(static_cast<uint32_t>(key * 2654435761u) ^ static_cast<uint32_t>(key >> 32));
        const float hold = static_cast<float>(ms) / 1000.f;
        Mono m;
        switch (inst) {
            case Inst::Kick:
                m = KickDrum(rng);
                break;
            case Inst::Tom:
                m = TomDrum(note, rng);
                break;
            case Inst::Block:
                m = WoodBlock(note, rng);
                break;
            case Inst::Shaker:
                m = NoiseHit(0.15f, 7000.f, 1.2f, 0.004f, 0.03f, rng);
                break;
            case Inst::Brush:
                m = NoiseHit(0.35f, 2500.f, 0.7f, 0.006f, 0.09f, rng);
                break;
            case Inst::Crash:
                m = CrashHit(rng);
                break;
            case Inst::Guitar:
                m = String(note, hold, 1.6f, 9.f, rng);
                break;
            case Inst::Twang:
                m = TwangString(note, hold, rng);
                break;
            case Inst::Bass:
                m = BassString(note, hold, rng);
                break;
            case Inst::Whistle:
                m = WhistleNote(note, hold, rng);
                break;
            case Inst::Trumpet:
                m = TrumpetNote(note, hold, false, rng);
                break;
            case Inst::Muted:
                m = TrumpetNote(note, hold, true, rng);
                break;
            case Inst::Strings:
                m = StringsNote(note, hold);
                break;
            case Inst::Bell:
                m = BellNote(note);
                break;
        }
        return cache_.emplace(key, std::move(m)).first->second;
    }

    void Mix(const Mono& m, float atSeconds, float gain, float pan, float wet) {
        const size_t start = static_cast<size_t>(atSeconds * kFs);
        const float p = std::clamp(pan, -1.f, 1.f);
        const float gl = gain * std::sqrt(0.5f * (1.f - p));
        const float gr = gain * std::sqrt(0.5f * (1.f + p));
        const float gs = gain * wet;
        for (size_t i = 0; i < m.size(); ++i) {
            size_t f = start + i;
            if (f >= frames_) {
                if (!loop_) break;
                f %= frames_;
            }
            out_[f * 2] += m[i] * gl;
            out_[f * 2 + 1] += m[i] * gr;
            send_[f] += m[i] * gs;
        }
    }

    // Four damped combs into two all-passes; the right side hears the room a little later,
    // which widens it. A loop's reverb tail is folded onto its start.
    void Room() {
        const size_t tail = static_cast<size_t>(2.5f * kFs);
        const size_t n = frames_ + tail;
        std::vector<float> wet(n, 0.f);
        const int combLen[4] = {1557, 1617, 1491, 1422};
        for (int c = 0; c < 4; ++c) {
            std::vector<float> line(static_cast<size_t>(combLen[c]), 0.f);
            size_t k = 0;
            float damp = 0.f;
            for (size_t i = 0; i < n; ++i) {
                const float y = line[k];
                damp = y * 0.7f + damp * 0.3f;
                const float x = i < frames_ ? send_[i] : 0.f;
                line[k] = x + damp * 0.8f;
                if (++k == line.size()) k = 0;
                wet[i] += y * 0.25f;
            }
        }
        for (int len : {556, 225}) {
            std::vector<float> line(static_cast<size_t>(len), 0.f);
            size_t k = 0;
            for (size_t i = 0; i < n; ++i) {
                const float d = line[k];
                const float x = wet[i];
                line[k] = x + d * 0.5f;
                wet[i] = d - x * 0.5f;
                if (++k == line.size()) k = 0;
            }
        }
        const size_t spread = static_cast<size_t>(0.011f * kFs);
        for (size_t i = 0; i < n; ++i) {
            size_t f = i;
            if (f >= frames_) {
                if (!loop_) break;
                f -= frames_;
            }
            out_[f * 2] += wet[i];
            const size_t r = (f + spread) % frames_;
            if (loop_ || f + spread < frames_) out_[r * 2 + 1] += wet[i];
        }
    }

    float beat_;
    bool loop_;
    Rng rng_;
    size_t frames_ = 0;
    std::vector<float> out_;   // interleaved stereo
    std::vector<float> send_;  // mono, to the room
    std::unordered_map<uint64_t, Mono> cache_;
};

// ---------------------------------------------------------------- Dusty Creek

// A chord as the band plays it: the bass's root and fifth, four guitar strings.
struct Chord {
    int root, fifth;
    int strings[4];
};
constexpr Chord kAm{45, 52, {57, 60, 64, 69}};
constexpr Chord kG{43, 50, {55, 59, 62, 67}};
constexpr Chord kF{41, 48, {53, 57, 60, 65}};
constexpr Chord kE{40, 47, {52, 56, 59, 64}};
constexpr Chord kC{36, 43, {52, 55, 60, 64}};
constexpr Chord kDm{38, 45, {50, 57, 62, 65}};

// How much of the band plays a section.
enum Energy { Quiet, Trot, Gallop, Charge };

// One bar of the rhythm section at the given energy: bass boom-chick, the guitar's chop on
// two and four, the horse's hooves on every beat, kick and brush, and fills that change
// from bar to bar so no two sound quite alike.
void Rhythm(Band& band, float bar, const Chord& ch, Energy e, bool phraseEnd) {
    Rng& rng = band.Random();
    const float b0 = bar * 4.f;
    if (e == Quiet) {
        for (int k = 0; k < 8; ++k)
            band.Play(Inst::Shaker, b0 + 0.5f * k, 0, 0, k % 2 ? 0.05f : 0.08f, -0.4f, 0.05f);
        if (phraseEnd)
            for (int k = 0; k < 4; ++k)
                band.Play(Inst::Tom, b0 + 3.f + 0.25f * k, 45 - k * 3, 0, 0.25f, 0.3f - 0.2f * k);
        return;
    }
    const float loud = e == Trot ? 0.8f : (e == Gallop ? 1.f : 1.15f);
    // Bass: root on one, fifth on three, a walk up to the next chord now and then.
    band.Play(Inst::Bass, b0, ch.root, 1.8f, 0.55f * loud, 0.f, 0.05f);
    const bool walk = rng.Uniform() < 0.35f;
    band.Play(Inst::Bass, b0 + 2.f, ch.fifth, walk ? 0.9f : 1.8f, 0.5f * loud, 0.f, 0.05f);
    if (walk) band.Play(Inst::Bass, b0 + 3.f, ch.fifth + 2, 0.9f, 0.45f * loud, 0.f, 0.05f);
    // Kick under the bass, brush on the back beat.
    band.Play(Inst::Kick, b0, 0, 0, 0.5f * loud, 0.f, 0.f);
    band.Play(Inst::Kick, b0 + 2.f, 0, 0, 0.42f * loud, 0.f, 0.f);
    if (e == Charge && rng.Uniform() < 0.5f) band.Play(Inst::Kick, b0 + 2.5f, 0, 0, 0.3f, 0.f, 0.f);
    band.Play(Inst::Brush, b0 + 1.f, 0, 0, 0.22f * loud, 0.1f, 0.1f);
    band.Play(Inst::Brush, b0 + 3.f, 0, 0, 0.22f * loud, 0.1f, 0.1f);
    // The guitar's chop on two and four, an up-stroke on the "and" of four in the faster parts.
    band.Strum(b0 + 1.f, ch.strings, 4, 0.3f, 0.11f * loud, 0.35f);
    band.Strum(b0 + 3.f, ch.strings, 4, 0.3f, 0.11f * loud, 0.35f);
    if (e != Trot) band.Strum(b0 + 3.5f, ch.strings, 4, 0.2f, 0.07f * loud, 0.35f, false);
    // Hooves: da, da-da on every beat; the last beat of a phrase is a tom fill instead.
    const int beats = phraseEnd && e != Trot ? 3 : 4;
    for (int k = 0; k < beats; ++k) {
        const float at = b0 + static_cast<float>(k);
        band.Play(Inst::Block, at, 79, 0, 0.2f, 0.2f, 0.1f);
        band.Play(Inst::Block, at + 0.5f, 84, 0, 0.12f, 0.2f, 0.1f);
        band.Play(Inst::Block, at + 0.75f, 84, 0, 0.14f, 0.2f, 0.1f);
    }
    if (beats == 3) {
        static const int kFills[3][4] = {{50, 47, 45, 43}, {45, 45, 43, 40}, {50, 50, 45, 40}};
        const int* fill = kFills[rng.Bits() % 3];
        for (int k = 0; k < 4; ++k)
            band.Play(Inst::Tom, b0 + 3.f + 0.25f * k, fill[k], 0, 0.3f * loud, 0.3f - 0.2f * k,
                      0.2f);
    }
    if (e >= Gallop)
        for (int k = 0; k < 16; ++k)
            if (k % 4 != 0 || rng.Uniform() < 0.5f)
                band.Play(Inst::Shaker, b0 + 0.25f * k, 0, 0, k % 2 ? 0.04f : 0.07f, -0.4f, 0.05f);
    if (e == Charge)
        for (const int n : {ch.root + 12, ch.strings[1] + 12, ch.strings[2] + 12})
            band.Play(Inst::Strings, b0, n, 4.f, 0.06f, (n % 3 - 1) * 0.5f, 0.3f);
}

// The chapter's theme, whistled: four bars over Am G F E, then the answer.
void Theme(Band& band, float bar, Inst inst, float gain, int transpose = 0) {
    const float b0 = bar * 4.f;
    band.Line(inst, b0,
              {{76, 1.5f},
               {74, 0.5f},
               {72, 1.f},
               {71, 0.5f},
               {69, 0.5f},  // Am
               {71, 1.f},
               {74, 1.f},
               {67, 2.f},  // G
               {69, 1.5f},
               {72, 0.5f},
               {77, 1.f},
               {76, 1.f},  // F
               {76, 3.f},
               {0, 1.f}},  // E
              gain, 0.f, transpose);
}

void Answer(Band& band, float bar, Inst inst, float gain, int transpose = 0) {
    const float b0 = bar * 4.f;
    band.Line(inst, b0,
              {{69, 0.5f},
               {72, 0.5f},
               {76, 1.f},
               {81, 2.f},  // Am
               {79, 1.f},
               {77, 0.5f},
               {76, 0.5f},
               {74, 2.f},  // G
               {72, 1.f},
               {74, 0.5f},
               {72, 0.5f},
               {69, 2.f},  // F
               {71, 1.f},
               {68, 1.f},
               {64, 2.f}},  // E
              gain, 0.f, transpose);
}

std::vector<float> DustyCreek() {
    Band band(kDustyCreekBpm, kDustyCreekBars, SeedOf("music_dusty_creek"));
    const Chord* andalusian[4] = {&kAm, &kG, &kF, &kE};
    const Chord* lift[8] = {&kC, &kG, &kAm, &kE, &kF, &kC, &kDm, &kE};
    int bar = 0;
    // A section of `bars` bars going round its chords, one a bar; returns its first bar.
    auto section = [&](const Chord* const* chords, int count, int bars, Energy e) {
        for (int i = 0; i < bars; ++i)
            Rhythm(band, static_cast<float>(bar + i), *chords[i % count], e, i % 4 == 3);
        const int start = bar;
        bar += bars;
        return start;
    };
    auto drone = [&](int from, int bars, int note) {
        band.Play(Inst::Strings, from * 4.f, note, bars * 4.f - 0.5f, 0.07f, -0.5f, 0.3f);
        band.Play(Inst::Strings, from * 4.f, note + 7, bars * 4.f - 0.5f, 0.05f, 0.5f, 0.3f);
    };

    // Intro: a drone, the twang walking up the A minor chord, the whistle's call.
    {
        const Chord* intro[4] = {&kAm, &kAm, &kAm, &kE};
        const int s = section(intro, 4, 4, Quiet);
        drone(s, 3, 45);
        band.Play(Inst::Strings, (s + 3) * 4.f, 40, 3.5f, 0.07f, -0.5f, 0.3f);
        for (int b = 0; b < 3; ++b)
            for (int k = 0; k < 4; ++k)
                band.Twang((s + b) * 4.f + k, kAm.strings[k] - 12, 0.9f, 0.2f, -0.3f);
        band.Line(Inst::Whistle, (s + 2) * 4.f, {{76, 2.f}, {81, 2.f}}, 0.32f, 0.f);
        band.Twang((s + 3) * 4.f, 52, 2.f, 0.25f, -0.3f);
        band.Play(Inst::Bell, (s + 3) * 4.f, 76, 0, 0.1f, 0.4f, 0.4f);
    }
    // A: the theme on the whistle over the trot.
    {
        const int s = section(andalusian, 4, 8, Trot);
        band.Play(Inst::Crash, s * 4.f, 0, 0, 0.1f, -0.2f, 0.3f);
        Theme(band, static_cast<float>(s), Inst::Whistle, 0.34f);
        Answer(band, static_cast<float>(s + 4), Inst::Whistle, 0.34f);
    }
    // A again, galloping: the trumpet takes the theme an octave down, the whistle answers.
    {
        const int s = section(andalusian, 4, 8, Gallop);
        band.Play(Inst::Crash, s * 4.f, 0, 0, 0.12f, -0.2f, 0.3f);
        Theme(band, static_cast<float>(s), Inst::Trumpet, 0.26f, -12);
        Answer(band, static_cast<float>(s + 4), Inst::Whistle, 0.3f);
        Answer(band, static_cast<float>(s + 4), Inst::Trumpet, 0.12f, -12);
    }
    // B: the tune turns to C major and the trumpet rides out in front.
    {
        const int s = section(lift, 8, 8, Charge);
        band.Play(Inst::Crash, s * 4.f, 0, 0, 0.14f, -0.2f, 0.3f);
        band.Line(Inst::Trumpet, s * 4.f, {{67, 1.f}, {72, 1.f},  {76, 2.f},               // C
                                           {74, 1.f}, {71, 0.5f}, {67, 0.5f}, {74, 2.f},   // G
                                           {72, 1.f}, {76, 1.f},  {81, 2.f},               // Am
                                           {80, 2.f}, {76, 2.f},                           // E
                                           {77, 1.f}, {76, 0.5f}, {74, 0.5f}, {72, 2.f},   // F
                                           {76, 1.f}, {74, 0.5f}, {72, 0.5f}, {67, 2.f},   // C
                                           {77, 1.f}, {76, 1.f},  {74, 1.f},  {69, 1.f},   // Dm
                                           {71, 1.f}, {72, 1.f},  {71, 1.f},  {68, 1.f}},  // E
                  0.28f, -0.15f);
        for (int b = 0; b < 8; b += 4)
            band.Play(Inst::Bell, (s + b) * 4.f, 84, 0, 0.06f, 0.5f, 0.4f);
    }
    // Break: the band drops to the bass and the hooves; the twang plays a lonely riff.
    {
        const Chord* brk[4] = {&kDm, &kDm, &kE, &kE};
        const int s = section(brk, 4, 4, Trot);
        drone(s, 2, 38);
        band.Play(Inst::Strings, (s + 2) * 4.f, 40, 7.5f, 0.07f, -0.5f, 0.3f);
        const std::pair<int, float> riff[6] = {{62, 1.f}, {65, 1.f}, {69, 2.f},
                                               {64, 1.f}, {68, 1.f}, {71, 2.f}};
        float at = s * 4.f;
        for (int r = 0; r < 2; ++r)
            for (int k = r * 3; k < r * 3 + 3; ++k) {
                band.Twang(at, riff[k].first - 12, riff[k].second * 0.9f, 0.24f, -0.3f);
                at += riff[k].second;
            }
        band.Line(Inst::Muted, (s + 2) * 4.f, {{76, 3.f}, {75, 1.f}, {76, 4.f}}, 0.16f, 0.2f, -12);
    }
    // A, all in: whistle and trumpet together, the strings underneath.
    {
        const int s = section(andalusian, 4, 8, Charge);
        band.Play(Inst::Crash, s * 4.f, 0, 0, 0.14f, -0.2f, 0.3f);
        Theme(band, static_cast<float>(s), Inst::Whistle, 0.3f);
        Theme(band, static_cast<float>(s), Inst::Trumpet, 0.16f, -12);
        Answer(band, static_cast<float>(s + 4), Inst::Whistle, 0.3f);
        Answer(band, static_cast<float>(s + 4), Inst::Trumpet, 0.16f, -12);
    }
    // Coda: the trot again, the whistle's last call, and the E that leads back to the start.
    {
        const Chord* coda[4] = {&kAm, &kF, &kE, &kE};
        const int s = section(coda, 4, 4, Trot);
        band.Line(Inst::Whistle, s * 4.f, {{69, 4.f}, {72, 2.f}, {69, 2.f}, {71, 4.f}, {68, 3.f}},
                  0.3f, 0.f);
        band.Play(Inst::Bell, (s + 3) * 4.f, 64, 0, 0.08f, 0.4f, 0.4f);
    }
    return band.Finish(0.8f);
}

// ---------------------------------------------------------------- jingles

// The win: a trumpet call up the A major chord to a held top note, a strum, a crash and
// a bell.
std::vector<float> Win() {
    Band band(132.f, kJingleWinSeconds, false, SeedOf("jingle_win"));
    const int major[4] = {57, 61, 64, 69};
    band.Line(Inst::Trumpet, 0.f, {{64, 0.33f}, {69, 0.33f}, {73, 0.34f}, {76, 3.f}}, 0.34f, -0.1f,
              0, 0.3f);
    band.Line(Inst::Trumpet, 1.f, {{73, 3.f}}, 0.2f, 0.15f, 0, 0.3f);
    band.Strum(0.f, major, 4, 0.9f, 0.18f, 0.35f);
    band.Strum(1.f, major, 4, 3.f, 0.22f, 0.35f);
    for (int k = 0; k < 6; ++k)
        band.Play(Inst::Tom, 0.f + k * 0.17f, 45, 0, 0.2f + 0.03f * k, 0.f, 0.2f);
    band.Play(Inst::Kick, 1.f, 0, 0, 0.6f, 0.f, 0.f);
    band.Play(Inst::Crash, 1.f, 0, 0, 0.22f, 0.f, 0.3f);
    band.Play(Inst::Bell, 1.f, 81, 0, 0.14f, 0.3f, 0.4f);
    band.Play(Inst::Bass, 1.f, 45, 3.f, 0.5f, 0.f, 0.05f);
    return band.Finish(0.8f);
}

// The fail: a muted trumpet sliding down, wah, wah, wah, waah, over a dull drum.
std::vector<float> Fail() {
    Band band(100.f, kJingleFailSeconds, false, SeedOf("jingle_fail"));
    band.Line(Inst::Muted, 0.f, {{64, 0.7f}, {63, 0.7f}, {62, 0.7f}, {61, 2.5f}}, 0.38f, 0.f, 0,
              0.3f);
    band.Play(Inst::Tom, 0.f, 40, 0, 0.35f, 0.f, 0.2f);
    band.Play(Inst::Tom, 2.1f, 36, 0, 0.45f, 0.f, 0.2f);
    band.Play(Inst::Bass, 2.1f, 37, 2.f, 0.45f, 0.f, 0.05f);
    band.Play(Inst::Bell, 2.1f, 49, 0, 0.12f, 0.2f, 0.4f);
    return band.Finish(0.75f);
}

}  // namespace

std::vector<float> MusicDustyCreek() {
    return DustyCreek();
}
std::vector<float> JingleWin() {
    return Win();
}
std::vector<float> JingleFail() {
    return Fail();
}

}  // namespace platform::audio_synth

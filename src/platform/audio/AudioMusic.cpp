// The chapters' music pieces and the level's end jingles: a small band (percussion, bass,
// guitar, whistle, harmonica, trumpet, strings, bell) plays an arranged score into a stereo
// bed. Each chapter has its own piece in its own key, tempo and feel; the grooves, chords and
// tunes are data, played by the same few helpers (PlayGroove, Arranger, Band::Line).
//
// Every note an instrument plays is rendered once and mixed in wherever the score asks for
// it, so a piece of a hundred seconds costs little more than its distinct notes. A piece is
// a loop: notes and the reverb's tail that ring past its end are folded back onto its start,
// so it goes round without a seam; it is long enough that no level hears it come round.
#include <span>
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
    Snare,      // a field drum: the skin's crack and the wires' rattle
    Harmonica,  // a reed: hollow, bent into the note, with a quick vibrato
    Wind,       // a gust through a pass or a canyon: noise in a slowly wandering band
    Clink,      // a pick on rock, a hammer on a rail: a short metallic ping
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

Mono SnareDrum(Rng& rng) {
    Mono b = MakeMono(0.4f);
    float phase = 0.f;
    Svf wires;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        phase += 190.f * (1.f + 0.3f * std::exp(-t / 0.01f)) / kFs;
        phase -= std::floor(phase);
        b[i] = std::sin(kTwoPi * phase) * Env(t, 0.0005f, 0.05f) * 0.6f +
               wires.High(rng.Noise(), 1800.f) * Env(t, 0.0005f, 0.1f);
    }
    return b;
}

Mono HarmonicaNote(int note, float hold, Rng& rng) {
    Mono b = MakeMono(hold + 0.2f);
    const float f = Midi(note);
    float phase = 0.f;
    Svf body, breath;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        // Bent up into the note from a quarter tone under, as a player draws on a reed.
        const float fi = f * Scoop(t, 70.f, 0.05f) * Vibrato(t, 0.008f, 6.f, 0.2f);
        phase += fi / kFs;
        phase -= std::floor(phase);
        const float reed = Square(phase, fi / kFs) * 0.6f + Saw(phase, fi / kFs) * 0.4f;
        const float env = Swell(t, 0.035f, hold, 0.05f);
        b[i] =
            (body.Low(reed, f * 3.5f, 1.4f) + breath.Band(rng.Noise(), f * 2.f, 3.f) * 0.06f) * env;
    }
    return b;
}

Mono WindGust(float hold, Rng& rng) {
    Mono b = MakeMono(hold + 1.5f);
    Svf band;
    const float drift = rng.Range(0.f, kTwoPi);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        const float centre = 450.f + 650.f * (0.5f + 0.5f * std::sin(kTwoPi * t / 3.3f + drift));
        b[i] = band.Band(rng.Noise(), centre, 5.f) * Swell(t, hold * 0.45f, hold, 0.8f);
    }
    return b;
}

Mono ClinkNote(int note, Rng& rng) {
    Mono b = MakeMono(0.3f);
    const float f = Midi(note);
    Click(b, 0.f, f, f * 1.53f, 1.f, rng, 0.045f);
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
    // A chapter's piece: a loop of its shape, seeded with its name.
    Band(const PieceShape& shape, std::string_view name)
        : Band(shape.bpm, shape.Seconds(), true, SeedOf(name)) {}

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
        Line(inst, atBeat, std::span(notes.begin(), notes.size()), gain, pan, transpose, wet);
    }
    void Line(Inst inst, float atBeat, std::span<const std::pair<int, float>> notes, float gain,
              float pan, int transpose = 0, float wet = 0.3f) {
        float at = atBeat;
        for (const auto& [note, beats] : notes) {
            // The twang always plays with its echo.
            if (note > 0 && inst == Inst::Twang)
                Twang(at, note + transpose, beats * 0.95f, gain, pan);
            else if (note > 0)
                Play(inst, at, note + transpose, beats * 0.95f, gain, pan, wet);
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
            case Inst::Snare:
                m = SnareDrum(rng);
                break;
            case Inst::Harmonica:
                m = HarmonicaNote(note, hold, rng);
                break;
            case Inst::Wind:
                m = WindGust(hold, rng);
                break;
            case Inst::Clink:
                m = ClinkNote(note, rng);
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

// ---------------------------------------------------------------- chords and grooves

// A chord as the band plays it: the bass's root and fifth, four guitar strings.
struct Chord {
    int root, fifth;
    int strings[4];
};
// From the root in the bass's octave (34 to 47): the strings hold root, third, fifth and
// octave, an octave up.
constexpr Chord Major(int root) {
    return {root, root + 7, {root + 12, root + 16, root + 19, root + 24}};
}
constexpr Chord Minor(int root) {
    return {root, root + 7, {root + 12, root + 15, root + 19, root + 24}};
}
// The top string takes the flat seventh: the chord that leads home.
constexpr Chord Seventh(int root) {
    return {root, root + 7, {root + 12, root + 16, root + 19, root + 22}};
}
constexpr Chord Diminished(int root) {
    return {root, root + 6, {root + 12, root + 15, root + 18, root + 24}};
}
constexpr Chord kAm = Minor(45);
constexpr Chord kG = Major(43);
constexpr Chord kF = Major(41);
constexpr Chord kE = Major(40);
constexpr Chord kC{36, 43, {52, 55, 60, 64}};  // voiced up the neck, over a low bass
constexpr Chord kDm{38, 45, {50, 57, 62, 65}};

// A tune: {note, beats} in turn; note 0 is a rest.
using Melody = std::vector<std::pair<int, float>>;

// The tune moved `steps` notes of `scale` (its pitch classes, 0 is C) up or down: -2 is the
// second voice a third under, in the key.
Melody InScale(const Melody& tune, std::initializer_list<int> scale, int steps) {
    auto inScale = [&](int note) {
        for (int pc : scale)
            if ((note % 12 + 12) % 12 == pc) return true;
        return false;
    };
    Melody out = tune;
    const int dir = steps < 0 ? -1 : 1;
    for (auto& [note, beats] : out) {
        if (note <= 0) continue;
        for (int left = std::abs(steps); left > 0;) {
            note += dir;
            if (inScale(note)) --left;
        }
    }
    return out;
}

// A tom fill down the last beat of a phrase, one of three.
void Fill(Band& band, float atBeat, float gain) {
    static const int kFills[3][4] = {{50, 47, 45, 43}, {45, 45, 43, 40}, {50, 50, 45, 40}};
    const int* fill = kFills[band.Random().Bits() % 3];
    for (int k = 0; k < 4; ++k)
        band.Play(Inst::Tom, atBeat + 0.25f * static_cast<float>(k), fill[k], 0, gain,
                  0.3f - 0.2f * static_cast<float>(k), 0.2f);
}

// A snare roll: sixteenths from `atBeat` for `beats`, growing from `from` to `to`.
void Roll(Band& band, float atBeat, float beats, float from, float to) {
    const int strokes = static_cast<int>(beats * 4.f);
    for (int k = 0; k < strokes; ++k) {
        const float x = static_cast<float>(k) / static_cast<float>(std::max(strokes - 1, 1));
        band.Play(Inst::Snare, atBeat + 0.25f * static_cast<float>(k), 0, 0, from + (to - from) * x,
                  0.1f, 0.15f);
    }
}

// One stroke of the rhythm section, every bar.
struct Hit {
    Inst inst;
    float beat;
    float gain;
    int note = 0;  // a drum's pitch (toms, blocks, the clink)
    float pan = 0.f;
    float chance = 1.f;  // below 1: a ghost note, played in about that share of the bars
    float wet = 0.1f;
};
// A note that follows the bar's chord. For the bass `which` is the root (0), the fifth (1),
// the octave (2) or the fifth below (3); for a strum 1 is a down stroke, 0 an up stroke; for
// a picked note it is the string (0 to 3; 4 to 7 the same strings an octave up).
struct Pluck {
    float beat;
    float beats;
    float gain;
    int which = 0;
};
enum BassNote { Root = 0, Fifth = 1, Octave = 2, LowFifth = 3 };

std::vector<Hit> With(std::vector<Hit> hits, std::initializer_list<Hit> more) {
    hits.insert(hits.end(), more);
    return hits;
}

// What the rhythm section plays in every bar of a section.
struct Groove {
    int beatsPerBar = 4;
    std::vector<Hit> drums = {};
    std::vector<Pluck> bass = {};
    std::vector<Pluck> strums = {};
    std::vector<Pluck> picks = {};
    Inst pickInst = Inst::Guitar;
    float guitarPan = 0.35f;
    float spread = 0.012f;  // seconds between the strings of a strum
    float walk = 0.f;       // the share of bars whose last beat walks the bass up a step
    float fillGain = 0.f;   // a tom fill ends each phrase (its last beat's drums make room)
    float pad = 0.f;        // strings hold the chord through the bar
};

// One bar of `groove` over `ch` from beat `b0`, every gain scaled by `level`.
void PlayGroove(Band& band, float b0, const Chord& ch, const Groove& g, float level,
                bool phraseEnd) {
    Rng& rng = band.Random();
    const float last = static_cast<float>(g.beatsPerBar - 1);
    const bool fill = phraseEnd && g.fillGain > 0.f;
    for (const Hit& h : g.drums) {
        if (fill && h.beat >= last) continue;
        if (h.chance < 1.f && rng.Uniform() >= h.chance) continue;
        band.Play(h.inst, b0 + h.beat, h.note, 0.f, h.gain * level, h.pan, h.wet);
    }
    if (fill) Fill(band, b0 + last, g.fillGain * level);
    // A walking bar makes room on its last beat for a step up from the fifth.
    const bool walk = !g.bass.empty() && g.walk > 0.f && rng.Uniform() < g.walk;
    for (const Pluck& p : g.bass) {
        if (walk && p.beat >= last) continue;
        const int notes[4] = {ch.root, ch.fifth, ch.root + 12, ch.fifth - 12};
        const float beats = walk ? std::min(p.beats, (last - p.beat) * 0.95f) : p.beats;
        band.Play(Inst::Bass, b0 + p.beat, notes[p.which & 3], beats, p.gain * level, 0.f, 0.05f);
    }
    if (walk)
        band.Play(Inst::Bass, b0 + last, ch.fifth + 2, 0.9f, g.bass[0].gain * 0.85f * level, 0.f,
                  0.05f);
    for (const Pluck& s : g.strums)
        band.Strum(b0 + s.beat, ch.strings, 4, s.beats, s.gain * level, g.guitarPan, s.which != 0,
                   g.spread);
    for (const Pluck& p : g.picks) {
        const int note = ch.strings[p.which & 3] + (p.which >= 4 ? 12 : 0);
        band.Play(g.pickInst, b0 + p.beat, note, p.beats, p.gain * level, -g.guitarPan, 0.25f);
    }
    if (g.pad > 0.f)
        for (int k = 0; k < 3; ++k)
            band.Play(Inst::Strings, b0, ch.strings[k] + 12, static_cast<float>(g.beatsPerBar),
                      g.pad * level, 0.5f * static_cast<float>(k - 1), 0.3f);
}

// Lays a piece out section by section: bars going round their chords, drones under them.
class Arranger {
public:
    Arranger(Band& band, int beatsPerBar) : band_(band), beatsPerBar_(beatsPerBar) {}

    // The first beat of bar `bar` (counted from 0).
    float At(int bar) const { return static_cast<float>(bar * beatsPerBar_); }

    // `bars` bars going round `chords`, one a bar, each played by
    // `play(bar, chord, phraseEnd)` (a phrase is four bars); returns the section's first bar.
    template <class PlayBar>
    int Section(const std::vector<const Chord*>& chords, int bars, PlayBar&& play) {
        for (int i = 0; i < bars; ++i) play(bar_ + i, *chords[i % chords.size()], i % 4 == 3);
        const int start = bar_;
        bar_ += bars;
        return start;
    }
    int Section(const std::vector<const Chord*>& chords, int bars, const Groove& groove,
                float level) {
        return Section(chords, bars, [&](int bar, const Chord& ch, bool phraseEnd) {
            PlayGroove(band_, At(bar), ch, groove, level, phraseEnd);
        });
    }

    // The strings holding a note and its fifth from bar `from` for `bars` bars.
    void Drone(int from, int bars, int note, float gain = 0.07f, float fifthGain = 0.05f) {
        const float beats = static_cast<float>(bars * beatsPerBar_) - 0.5f;
        band_.Play(Inst::Strings, At(from), note, beats, gain, -0.5f, 0.3f);
        band_.Play(Inst::Strings, At(from), note + 7, beats, fifthGain, 0.5f, 0.3f);
    }
    void Crash(int bar, float gain) { band_.Play(Inst::Crash, At(bar), 0, 0, gain, -0.2f, 0.3f); }

private:
    Band& band_;
    int beatsPerBar_;
    int bar_ = 0;
};

// ---------------------------------------------------------------- Dusty Creek (the town)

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
    if (beats == 3) Fill(band, b0 + 3.f, 0.3f * loud);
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

}  // namespace

std::vector<float> MusicDustyCreek() {
    Band band(kDustyCreek, "music_dusty_creek");
    Arranger arr(band, kDustyCreek.beatsPerBar);
    const std::vector<const Chord*> andalusian = {&kAm, &kG, &kF, &kE};
    const std::vector<const Chord*> lift = {&kC, &kG, &kAm, &kE, &kF, &kC, &kDm, &kE};
    auto section = [&](const std::vector<const Chord*>& chords, int bars, Energy e) {
        return arr.Section(chords, bars, [&](int bar, const Chord& ch, bool phraseEnd) {
            Rhythm(band, static_cast<float>(bar), ch, e, phraseEnd);
        });
    };

    // Intro: a drone, the twang walking up the A minor chord, the whistle's call.
    {
        const int s = section({&kAm, &kAm, &kAm, &kE}, 4, Quiet);
        arr.Drone(s, 3, 45);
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
        const int s = section(andalusian, 8, Trot);
        arr.Crash(s, 0.1f);
        Theme(band, static_cast<float>(s), Inst::Whistle, 0.34f);
        Answer(band, static_cast<float>(s + 4), Inst::Whistle, 0.34f);
    }
    // A again, galloping: the trumpet takes the theme an octave down, the whistle answers.
    {
        const int s = section(andalusian, 8, Gallop);
        arr.Crash(s, 0.12f);
        Theme(band, static_cast<float>(s), Inst::Trumpet, 0.26f, -12);
        Answer(band, static_cast<float>(s + 4), Inst::Whistle, 0.3f);
        Answer(band, static_cast<float>(s + 4), Inst::Trumpet, 0.12f, -12);
    }
    // B: the tune turns to C major and the trumpet rides out in front.
    {
        const int s = section(lift, 8, Charge);
        arr.Crash(s, 0.14f);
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
        const int s = section({&kDm, &kDm, &kE, &kE}, 4, Trot);
        arr.Drone(s, 2, 38);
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
        const int s = section(andalusian, 8, Charge);
        arr.Crash(s, 0.14f);
        Theme(band, static_cast<float>(s), Inst::Whistle, 0.3f);
        Theme(band, static_cast<float>(s), Inst::Trumpet, 0.16f, -12);
        Answer(band, static_cast<float>(s + 4), Inst::Whistle, 0.3f);
        Answer(band, static_cast<float>(s + 4), Inst::Trumpet, 0.16f, -12);
    }
    // Coda: the trot again, the whistle's last call, and the E that leads back to the start.
    {
        const int s = section({&kAm, &kF, &kE, &kE}, 4, Trot);
        band.Line(Inst::Whistle, s * 4.f, {{69, 4.f}, {72, 2.f}, {69, 2.f}, {71, 4.f}, {68, 3.f}},
                  0.3f, 0.f);
        band.Play(Inst::Bell, (s + 3) * 4.f, 64, 0, 0.08f, 0.4f, 0.4f);
    }
    return band.Finish(0.8f);
}

// ---------------------------------------------------------------- Red Rock Canyon

// A slow waltz in D major down the canyon: the twang's echo off the walls, the harmonica's
// tune, the trumpet in the middle, the dry wind in the intro.
std::vector<float> MusicRedRock() {
    Band band(kRedRock, "music_red_rock");
    Arranger arr(band, kRedRock.beatsPerBar);
    constexpr Chord D = Major(38), G = Major(43), A = Major(45), A7 = Seventh(45);
    constexpr Chord Bm = Minor(47), C = Major(36);
    const std::vector<const Chord*> verse = {&D, &G, &D, &A, &D, &G, &A, &D};
    // The twang picks the chord alone; then the waltz: bass on one, the guitar on two and three.
    const Groove still{
        .beatsPerBar = 3,
        .drums = {{Inst::Shaker, 1.f, 0.04f, 0, -0.4f, 0.6f}},
        .bass = {{0.f, 2.8f, 0.4f, Root}},
        .picks = {{0.f, 1.4f, 0.1f, 0}, {1.f, 1.4f, 0.08f, 2}, {2.f, 1.4f, 0.08f, 3}},
        .pickInst = Inst::Twang};
    Groove waltz{.beatsPerBar = 3,
                 .drums = {{Inst::Kick, 0.f, 0.32f, 0, 0.f, 1.f, 0.f},
                           {Inst::Brush, 1.f, 0.16f, 0, 0.1f},
                           {Inst::Brush, 2.f, 0.13f, 0, 0.1f},
                           {Inst::Shaker, 1.5f, 0.04f, 0, -0.4f, 0.5f},
                           {Inst::Shaker, 2.5f, 0.04f, 0, -0.4f, 0.5f}},
                 .bass = {{0.f, 1.8f, 0.5f, Root}, {2.f, 0.9f, 0.35f, Fifth}},
                 .strums = {{1.f, 0.8f, 0.09f, 1}, {2.f, 0.8f, 0.08f, 1}},
                 .walk = 0.25f};
    Groove full = waltz;
    full.pad = 0.045f;
    full.fillGain = 0.22f;
    const Melody themeA = {{69, 2.f},  {66, 0.5f}, {64, 0.5f}, {62, 1.f}, {67, 2.f},
                           {66, 1.5f}, {64, 0.5f}, {62, 1.f},  {64, 3.f}};
    const Melody themeB = {{69, 2.f}, {71, 0.5f}, {69, 0.5f}, {67, 1.f}, {71, 2.f},
                           {69, 1.f}, {67, 1.f},  {64, 1.f},  {62, 3.f}};
    const Melody bridge = {{71, 2.f}, {74, 1.f},  {79, 2.f},  {74, 1.f}, {78, 1.5f}, {76, 0.5f},
                           {74, 1.f}, {76, 3.f},  {74, 1.f},  {71, 1.f}, {66, 1.f},  {67, 2.f},
                           {71, 1.f}, {72, 1.5f}, {67, 0.5f}, {64, 1.f}, {69, 2.f},  {0, 1.f}};

    // Intro: the wind, a drone, the twang alone, the harmonica calling across the canyon.
    int s = arr.Section({&D, &D, &G, &A}, 4, still, 1.f);
    arr.Drone(s, 4, 50, 0.06f, 0.04f);
    band.Play(Inst::Wind, arr.At(s), 0, 9.f, 0.06f, -0.6f, 0.2f);
    band.Line(Inst::Harmonica, arr.At(s + 1), {{69, 2.f}, {66, 1.f}, {64, 3.f}, {62, 3.f}}, 0.22f,
              0.15f);
    // A: the harmonica's tune over the waltz.
    s = arr.Section(verse, 8, waltz, 0.9f);
    band.Line(Inst::Harmonica, arr.At(s), themeA, 0.26f, 0.1f);
    band.Line(Inst::Harmonica, arr.At(s + 4), themeB, 0.26f, 0.1f);
    // A again: the twang takes the tune an octave down, the harmonica holds the chords' tops.
    s = arr.Section(verse, 8, waltz, 1.f);
    band.Line(Inst::Twang, arr.At(s), themeA, 0.2f, -0.3f, -12);
    band.Line(Inst::Twang, arr.At(s + 4), themeB, 0.2f, -0.3f, -12);
    band.Line(
        Inst::Harmonica, arr.At(s),
        {{66, 3.f}, {67, 3.f}, {66, 3.f}, {64, 3.f}, {69, 3.f}, {71, 3.f}, {73, 3.f}, {74, 3.f}},
        0.14f, 0.2f);
    // B: B minor, the trumpet sings over the strings, the C that the canyon echoes.
    s = arr.Section({&Bm, &G, &D, &A, &Bm, &G, &C, &A7}, 8, full, 1.05f);
    arr.Crash(s, 0.1f);
    band.Line(Inst::Trumpet, arr.At(s), bridge, 0.22f, -0.1f, -12);
    band.Play(Inst::Bell, arr.At(s + 6), 79, 0, 0.06f, 0.5f, 0.4f);
    // A, all in: the harmonica and the twang together.
    s = arr.Section({&D, &G, &D, &A}, 4, full, 1.f);
    band.Line(Inst::Harmonica, arr.At(s), themeA, 0.26f, 0.1f);
    band.Line(Inst::Twang, arr.At(s), themeA, 0.14f, -0.3f, -12);
    // Coda: the waltz thins out, the harmonica's last phrase, the A that leads back round.
    s = arr.Section({&D, &G, &D, &A7}, 4, waltz, 0.75f);
    band.Line(Inst::Harmonica, arr.At(s), {{74, 3.f}, {71, 1.5f}, {69, 1.5f}, {66, 3.f}, {64, 3.f}},
              0.22f, 0.1f);
    band.Play(Inst::Bell, arr.At(s + 3), 69, 0, 0.08f, 0.4f, 0.4f);
    band.Play(Inst::Wind, arr.At(s + 2), 0, 6.f, 0.04f, 0.6f, 0.2f);
    return band.Finish(0.8f);
}

// ---------------------------------------------------------------- Silverlode Mine

// C minor in the dark: a low drone, the bell of the shaft, picks on the rock, a muted
// trumpet's lament; the Phrygian D flat keeps it from ever feeling safe.
std::vector<float> MusicSilverlode() {
    Band band(kSilverlode, "music_silverlode");
    Arranger arr(band, kSilverlode.beatsPerBar);
    constexpr Chord Cm = Minor(36), Ab = Major(44), G = Major(43), G7 = Seventh(43);
    constexpr Chord Db = Major(37), Fm = Minor(41);
    const std::vector<const Chord*> verse = {&Cm, &Cm, &Ab, &G, &Cm, &Db, &Cm, &G};
    // A heartbeat on the low tom, a pick on the rock somewhere in the dark.
    const Groove dark{.drums = {{Inst::Tom, 0.f, 0.26f, 36, 0.f, 1.f, 0.3f},
                                {Inst::Tom, 0.5f, 0.16f, 36, 0.f, 1.f, 0.3f},
                                {Inst::Clink, 1.5f, 0.07f, 96, 0.6f, 0.5f, 0.4f},
                                {Inst::Clink, 3.25f, 0.06f, 93, -0.6f, 0.4f, 0.4f}},
                      .bass = {{0.f, 3.5f, 0.32f, Root}}};
    // The shift at work: the bass plods, the hammer rings on two and four, the guitar picks
    // the chord in the gloom.
    const Groove shift{.drums = With(dark.drums, {{Inst::Kick, 0.f, 0.4f, 0, 0.f, 1.f, 0.f},
                                                  {Inst::Kick, 2.f, 0.34f, 0, 0.f, 1.f, 0.f},
                                                  {Inst::Clink, 1.f, 0.08f, 91, 0.4f, 1.f, 0.3f},
                                                  {Inst::Clink, 3.f, 0.08f, 91, 0.4f, 1.f, 0.3f}}),
                       .bass = {{0.f, 1.5f, 0.5f, Root}, {2.f, 1.5f, 0.45f, Fifth}},
                       .picks = {{0.f, 0.9f, 0.07f, 0},
                                 {1.f, 0.9f, 0.06f, 1},
                                 {2.f, 0.9f, 0.06f, 2},
                                 {3.f, 0.9f, 0.06f, 1}},
                       .walk = 0.2f,
                       .fillGain = 0.22f};
    // Deeper: the ore cart rolls under it all (brushes on the eighths), the strings hold on.
    Groove deeper = shift;
    deeper.drums = With(shift.drums, {{Inst::Brush, 0.5f, 0.06f, 0, -0.2f},
                                      {Inst::Brush, 1.5f, 0.06f, 0, -0.2f},
                                      {Inst::Brush, 2.5f, 0.06f, 0, -0.2f},
                                      {Inst::Brush, 3.5f, 0.07f, 0, -0.2f}});
    deeper.pad = 0.045f;
    const Melody lament = {{67, 2.f}, {63, 1.f}, {62, 1.f}, {60, 3.f}, {0, 1.f},  {63, 1.f},
                           {65, 1.f}, {67, 1.f}, {68, 1.f}, {67, 3.f}, {0, 1.f},  {72, 2.f},
                           {70, 1.f}, {67, 1.f}, {68, 2.f}, {65, 1.f}, {61, 1.f}, {63, 1.f},
                           {62, 1.f}, {60, 2.f}, {59, 3.f}, {0, 1.f}};
    const Melody depths = {{65, 1.f}, {68, 1.f}, {72, 2.f}, {72, 1.f}, {70, 1.f}, {67, 2.f},
                           {68, 1.f}, {72, 1.f}, {75, 2.f}, {74, 3.f}, {0, 1.f},  {77, 2.f},
                           {75, 1.f}, {72, 1.f}, {73, 2.f}, {68, 2.f}, {71, 1.f}, {74, 1.f},
                           {77, 2.f}, {74, 2.f}, {71, 2.f}};

    // Intro: the drone, the shaft's bell tolling, the heartbeat.
    int s = arr.Section({&Cm, &Cm, &Ab, &G}, 4, dark, 1.f);
    arr.Drone(s, 4, 36, 0.08f, 0.06f);
    band.Play(Inst::Bell, arr.At(s), 60, 0, 0.12f, 0.3f, 0.5f);
    band.Play(Inst::Bell, arr.At(s + 2), 56, 0, 0.1f, -0.3f, 0.5f);
    // A: the muted trumpet's lament over the shift at work.
    s = arr.Section(verse, 8, shift, 0.9f);
    band.Line(Inst::Muted, arr.At(s), lament, 0.22f, 0.1f);
    band.Play(Inst::Bell, arr.At(s + 4), 72, 0, 0.07f, 0.4f, 0.5f);
    // A again: the bells ring the lament high up the shaft, the trumpet holds under them.
    s = arr.Section(verse, 8, shift, 1.f);
    band.Line(Inst::Bell, arr.At(s), lament, 0.1f, 0.3f, 12, 0.45f);
    band.Line(Inst::Muted, arr.At(s),
              {{63, 8.f}, {60, 4.f}, {59, 4.f}, {60, 4.f}, {61, 4.f}, {60, 4.f}, {62, 4.f}}, 0.13f,
              -0.2f);
    // B: F minor, the cart rolls, the open trumpet climbs out of the dark.
    s = arr.Section({&Fm, &Cm, &Ab, &G, &Fm, &Db, &G, &G7}, 8, deeper, 1.05f);
    arr.Crash(s, 0.09f);
    band.Line(Inst::Trumpet, arr.At(s), depths, 0.22f, -0.1f, -12);
    band.Line(Inst::Bell, arr.At(s + 4), {{84, 8.f}, {83, 8.f}}, 0.06f, 0.4f, 0, 0.5f);
    // Coda: back to the drone and the bell; the lament's last words end on G, which leads
    // round to the start.
    s = arr.Section({&Cm, &Ab, &Db, &G}, 4, dark, 1.f);
    arr.Drone(s, 4, 36, 0.08f, 0.06f);
    band.Line(Inst::Muted, arr.At(s), {{67, 2.f}, {63, 2.f}, {62, 4.f}, {61, 4.f}, {59, 4.f}}, 0.2f,
              0.1f);
    band.Play(Inst::Bell, arr.At(s + 3), 55, 0, 0.1f, 0.3f, 0.5f);
    return band.Finish(0.8f);
}

// ---------------------------------------------------------------- Iron Horse Line

// G major on the rails: the engine's chugga-chugga on the wires, the harmonica and the
// steam whistle, the twang riding the middle eight, the crossing bell in the break.
std::vector<float> MusicIronHorse() {
    Band band(kIronHorse, "music_iron_horse");
    Arranger arr(band, kIronHorse.beatsPerBar);
    constexpr Chord G = Major(43), D = Major(38), D7 = Seventh(38), Em = Minor(40);
    // The engine: the wires on every eighth, leaning on the off-beats, a shaker between.
    const std::vector<Hit> chugga = {
        {Inst::Brush, 0.f, 0.09f, 0, 0.15f},          {Inst::Brush, 0.5f, 0.15f, 0, 0.15f},
        {Inst::Brush, 1.f, 0.09f, 0, 0.15f},          {Inst::Brush, 1.5f, 0.15f, 0, 0.15f},
        {Inst::Brush, 2.f, 0.09f, 0, 0.15f},          {Inst::Brush, 2.5f, 0.15f, 0, 0.15f},
        {Inst::Brush, 3.f, 0.09f, 0, 0.15f},          {Inst::Brush, 3.5f, 0.15f, 0, 0.15f},
        {Inst::Shaker, 0.25f, 0.04f, 0, -0.4f, 0.6f}, {Inst::Shaker, 1.75f, 0.04f, 0, -0.4f, 0.6f},
        {Inst::Shaker, 2.75f, 0.04f, 0, -0.4f, 0.6f}};
    const Groove engine{.drums = chugga};
    // Full steam: kick on one and three, snare on two and four, bass boom-chick, guitar chop.
    const Groove train{
        .drums = With(chugga, {{Inst::Kick, 0.f, 0.45f, 0, 0.f, 1.f, 0.f},
                               {Inst::Kick, 2.f, 0.4f, 0, 0.f, 1.f, 0.f},
                               {Inst::Snare, 1.f, 0.16f, 0, 0.1f},
                               {Inst::Snare, 3.f, 0.18f, 0, 0.1f}}),
        .bass = {{0.f, 0.9f, 0.5f, Root}, {2.f, 0.9f, 0.45f, Fifth}},
        .strums = {{1.f, 0.3f, 0.1f, 1}, {3.f, 0.3f, 0.1f, 1}, {3.5f, 0.2f, 0.06f, 0}},
        .walk = 0.3f,
        .fillGain = 0.26f};
    Groove fullSteam = train;
    fullSteam.pad = 0.04f;
    // The break: only the engine and the bass, rolling through the plain.
    const Groove rolling{.drums = With(chugga, {{Inst::Kick, 0.f, 0.4f, 0, 0.f, 1.f, 0.f}}),
                         .bass = {{0.f, 1.8f, 0.45f, Root}, {2.f, 1.8f, 0.4f, Fifth}}};
    // The steam whistle: three reeds at once, bent into their chord.
    auto whistle = [&](float atBeat, float beats, float gain) {
        for (const int n : {71, 74, 79})
            band.Play(Inst::Harmonica, atBeat, n, beats, gain, 0.3f, 0.5f);
    };
    const Melody theme = {{67, 1.f},  {71, 1.f}, {74, 2.f}, {74, 1.f}, {76, 0.5f},
                          {74, 0.5f}, {71, 2.f}, {72, 1.f}, {76, 1.f}, {79, 2.f},
                          {74, 3.f},  {0, 1.f},  {67, 1.f}, {71, 1.f}, {74, 1.5f},
                          {71, 0.5f}, {69, 1.f}, {67, 1.f}, {64, 2.f}, {66, 1.f},
                          {69, 1.f},  {72, 1.f}, {69, 1.f}, {66, 2.f}, {62, 2.f}};
    const Melody answerA = {{74, 2.f}, {71, 2.f}, {72, 1.f}, {76, 1.f}, {72, 2.f},
                            {71, 1.f}, {74, 1.f}, {79, 2.f}, {78, 2.f}, {74, 2.f}};
    const Melody answerB = {{71, 1.f}, {74, 1.f}, {76, 1.f}, {74, 1.f}, {72, 2.f}, {76, 2.f},
                            {74, 1.f}, {72, 1.f}, {69, 1.f}, {66, 1.f}, {67, 3.f}, {0, 1.f}};
    const Melody middle = {{64, 1.f}, {67, 1.f}, {72, 2.f}, {71, 1.f}, {67, 1.f}, {62, 2.f},
                           {66, 1.f}, {69, 1.f}, {74, 2.f}, {71, 4.f}, {72, 1.f}, {71, 1.f},
                           {69, 1.f}, {67, 1.f}, {71, 2.f}, {67, 2.f}, {69, 1.f}, {66, 1.f},
                           {62, 2.f}, {62, 2.f}, {0, 2.f}};
    const std::vector<const Chord*> verse = {&G, &G, &kC, &G, &G, &G, &D, &D};

    // Intro: the engine gets going under the steam whistle.
    int s = arr.Section({&G}, 2, engine, 0.6f);
    arr.Section({&G}, 2, engine, 0.9f);
    whistle(arr.At(s) + 1.f, 2.5f, 0.09f);
    whistle(arr.At(s + 2), 3.5f, 0.1f);
    // A: the harmonica's tune at full steam, and its answer.
    s = arr.Section(verse, 8, train, 1.f);
    arr.Section({&G, &kC, &G, &D, &G, &kC, &D, &G}, 8, train, 1.f);
    arr.Crash(s, 0.1f);
    band.Line(Inst::Harmonica, arr.At(s), theme, 0.24f, 0.1f);
    band.Line(Inst::Harmonica, arr.At(s + 8), answerA, 0.24f, 0.1f);
    band.Line(Inst::Harmonica, arr.At(s + 12), answerB, 0.24f, 0.1f);
    // B: the twang rides out in front, the strings behind it.
    s = arr.Section({&kC, &G, &D, &G, &kC, &G, &D, &D7}, 8, fullSteam, 1.05f);
    arr.Crash(s, 0.12f);
    band.Line(Inst::Twang, arr.At(s), middle, 0.22f, -0.3f, -12);
    // Break: rolling through the plain, the crossing bell, the whistle once more.
    s = arr.Section({&Em, &Em, &kC, &kC, &G, &G, &D, &D}, 8, rolling, 0.9f);
    for (int k = 0; k < 8; ++k)
        band.Play(Inst::Bell, arr.At(s + 2) + 0.5f * static_cast<float>(k), 84, 0, 0.045f, 0.5f,
                  0.3f);
    whistle(arr.At(s + 5), 3.f, 0.1f);
    band.Line(Inst::Muted, arr.At(s), {{71, 4.f}, {67, 4.f}, {72, 4.f}, {76, 4.f}}, 0.14f, -0.2f);
    // A, all in: the harmonica and the trumpet together.
    s = arr.Section({&G, &G, &kC, &G, &G, &G, &D, &D, &G, &kC, &G, &D}, 12, fullSteam, 1.1f);
    arr.Crash(s, 0.13f);
    band.Line(Inst::Harmonica, arr.At(s), theme, 0.22f, 0.1f);
    band.Line(Inst::Trumpet, arr.At(s), theme, 0.13f, -0.15f, -12);
    band.Line(Inst::Harmonica, arr.At(s + 8), answerA, 0.22f, 0.1f);
    // Coda: the whistle as the train pulls out, the D7 that brings it round again.
    s = arr.Section({&G, &kC, &D, &D7}, 4, train, 0.85f);
    whistle(arr.At(s), 3.f, 0.1f);
    whistle(arr.At(s + 2), 5.f, 0.09f);
    return band.Finish(0.8f);
}

// ---------------------------------------------------------------- Fort Redwater

// A march in B flat for the fort: the bass drum and the snare's rudiments, the bugle's call,
// the trumpet's tune with a second trumpet a third under, the strings for the colours.
std::vector<float> MusicFortRedwater() {
    Band band(kFortRedwater, "music_fort_redwater");
    Arranger arr(band, kFortRedwater.beatsPerBar);
    constexpr Chord Bb = Major(46), F = Major(41), F7 = Seventh(41), Eb = Major(39);
    constexpr Chord Gm = Minor(43), Cm = Minor(36);
    const std::initializer_list<int> bFlatMajor = {10, 0, 2, 3, 5, 7, 9};
    const std::vector<const Chord*> verse = {&Bb, &F, &Bb, &F, &Bb, &Eb, &F, &Bb};
    const std::vector<Hit> drumLine = {
        {Inst::Kick, 0.f, 0.5f, 0, 0.f, 1.f, 0.f}, {Inst::Kick, 2.f, 0.45f, 0, 0.f, 1.f, 0.f},
        {Inst::Snare, 1.f, 0.28f, 0, 0.1f},        {Inst::Snare, 3.f, 0.28f, 0, 0.1f},
        {Inst::Snare, 2.5f, 0.11f, 0, 0.1f},       {Inst::Snare, 2.75f, 0.15f, 0, 0.1f},
        {Inst::Snare, 0.5f, 0.09f, 0, 0.1f, 0.5f}, {Inst::Snare, 3.5f, 0.09f, 0, 0.1f, 0.6f},
        {Inst::Snare, 3.75f, 0.12f, 0, 0.1f, 0.6f}};
    const Groove drums{.drums = drumLine};
    // On parade: the bass on one and three like a tuba, the guitar's chop between.
    const Groove march{.drums = drumLine,
                       .bass = {{0.f, 0.9f, 0.55f, Root}, {2.f, 0.9f, 0.5f, Fifth}},
                       .strums = {{1.f, 0.4f, 0.08f, 1}, {3.f, 0.4f, 0.08f, 1}}};
    Groove parade = march;
    parade.pad = 0.05f;
    // The trio: the snare on the rim, the strings carry it.
    const Groove trio{.drums = {{Inst::Kick, 0.f, 0.4f, 0, 0.f, 1.f, 0.f},
                                {Inst::Snare, 1.f, 0.12f, 0, 0.1f},
                                {Inst::Snare, 3.f, 0.12f, 0, 0.1f}},
                      .bass = {{0.f, 1.8f, 0.5f, Root}, {2.f, 1.8f, 0.45f, Fifth}},
                      .pad = 0.055f};
    const Melody call = {{65, 0.75f}, {65, 0.25f}, {70, 1.f}, {74, 1.f}, {70, 1.f},   {74, 0.75f},
                         {74, 0.25f}, {77, 1.f},   {74, 1.f}, {70, 1.f}, {65, 0.75f}, {65, 0.25f},
                         {70, 1.f},   {74, 1.f},   {77, 1.f}, {77, 3.f}, {0, 1.f}};
    const Melody theme = {
        {70, 1.f}, {70, 0.75f}, {72, 0.25f}, {74, 1.f},   {70, 1.f}, {72, 1.5f}, {69, 0.5f},
        {65, 2.f}, {74, 1.f},   {74, 0.75f}, {75, 0.25f}, {77, 1.f}, {74, 1.f},  {72, 3.f},
        {0, 1.f},  {77, 1.5f},  {75, 0.5f},  {74, 1.f},   {72, 1.f}, {70, 1.f},  {75, 1.f},
        {79, 2.f}, {77, 1.f},   {75, 1.f},   {74, 1.f},   {72, 1.f}, {70, 3.f},  {0, 1.f}};
    const Melody trioTune = {{67, 1.5f}, {70, 0.5f}, {74, 2.f}, {75, 1.5f}, {74, 0.5f}, {70, 2.f},
                             {74, 1.f},  {77, 1.f},  {82, 2.f}, {81, 3.f},  {0, 1.f},   {79, 1.5f},
                             {77, 0.5f}, {74, 1.f},  {70, 1.f}, {72, 1.f},  {75, 1.f},  {79, 2.f},
                             {77, 2.f},  {72, 2.f},  {77, 3.f}, {0, 1.f}};

    // Intro: the drums fall in, the bugle calls, a roll brings the band on.
    int s = arr.Section({&Bb, &Bb, &F, &F}, 4, drums, 0.8f);
    band.Line(Inst::Trumpet, arr.At(s), call, 0.26f, 0.f);
    Roll(band, arr.At(s + 3) + 2.f, 2.f, 0.08f, 0.3f);
    // A: the trumpet's march tune.
    s = arr.Section(verse, 8, march, 1.f);
    arr.Crash(s, 0.14f);
    band.Line(Inst::Trumpet, arr.At(s), theme, 0.26f, -0.1f);
    // A again: the strings take the tune, the second trumpet a third under it.
    s = arr.Section(verse, 8, parade, 1.f);
    band.Line(Inst::Strings, arr.At(s), theme, 0.12f, 0.2f);
    band.Line(Inst::Trumpet, arr.At(s), InScale(theme, bFlatMajor, -2), 0.16f, -0.25f);
    // The trio: G minor, softer, the strings and a low trumpet; a roll back to the march.
    s = arr.Section({&Gm, &Eb, &Bb, &F, &Gm, &Cm, &F, &F7}, 8, trio, 1.f);
    band.Line(Inst::Trumpet, arr.At(s), trioTune, 0.2f, -0.1f, -12);
    band.Line(Inst::Strings, arr.At(s), trioTune, 0.07f, 0.3f);
    Roll(band, arr.At(s + 7) + 2.f, 2.f, 0.06f, 0.28f);
    // A, all in: both trumpets and the strings.
    s = arr.Section(verse, 8, parade, 1.1f);
    arr.Crash(s, 0.16f);
    band.Line(Inst::Trumpet, arr.At(s), theme, 0.26f, -0.1f);
    band.Line(Inst::Trumpet, arr.At(s), InScale(theme, bFlatMajor, -2), 0.16f, 0.25f);
    band.Line(Inst::Strings, arr.At(s), theme, 0.08f, 0.3f, -12);
    // Coda: the bugle again over the drums, and the roll that starts the march anew.
    s = arr.Section({&Bb, &Eb, &F, &F7}, 4, drums, 0.85f);
    band.Line(Inst::Trumpet, arr.At(s), call, 0.24f, 0.f);
    Roll(band, arr.At(s + 3) + 2.f, 2.f, 0.08f, 0.3f);
    return band.Finish(0.8f);
}

// ---------------------------------------------------------------- Sidewinder Camp

// Hot and fast in E Phrygian (the Spanish scale, with its G sharp): castanets on every eighth,
// the guitar's rasgueado, two trumpets in thirds, the twang's lick and the hot wind.
std::vector<float> MusicSidewinder() {
    Band band(kSidewinder, "music_sidewinder");
    Arranger arr(band, kSidewinder.beatsPerBar);
    constexpr Chord E = Major(40), F = Major(41), Dm = Minor(38), Am = Minor(45), G = Major(43);
    const std::initializer_list<int> phrygian = {4, 5, 8, 9, 11, 0, 2};
    const std::vector<const Chord*> verse = {&E, &F, &E, &E, &Dm, &F, &E, &E};
    const std::vector<Hit> castanets = {
        {Inst::Block, 0.f, 0.16f, 91, 0.5f},         {Inst::Block, 0.5f, 0.09f, 96, 0.5f},
        {Inst::Block, 1.f, 0.12f, 91, 0.5f},         {Inst::Block, 1.5f, 0.09f, 96, 0.5f},
        {Inst::Block, 1.75f, 0.07f, 96, 0.5f, 0.5f}, {Inst::Block, 2.f, 0.12f, 91, 0.5f},
        {Inst::Block, 2.5f, 0.09f, 96, 0.5f},        {Inst::Block, 2.75f, 0.06f, 96, 0.5f, 0.3f}};
    // The camp at rest: castanets, the bass and a shaker.
    const Groove rest{.beatsPerBar = 3,
                      .drums = With(castanets, {{Inst::Shaker, 1.f, 0.05f, 0, -0.4f},
                                                {Inst::Shaker, 2.f, 0.05f, 0, -0.4f}}),
                      .bass = {{0.f, 2.7f, 0.42f, Root}}};
    // The dance: the guitar on every beat, an up-stroke between, the kick on one.
    const Groove dance{.beatsPerBar = 3,
                       .drums = With(castanets, {{Inst::Kick, 0.f, 0.36f, 0, 0.f, 1.f, 0.f},
                                                 {Inst::Tom, 2.f, 0.1f, 45, 0.2f, 0.4f}}),
                       .bass = {{0.f, 1.8f, 0.5f, Root}, {2.f, 0.9f, 0.4f, Fifth}},
                       .strums = {{0.f, 0.45f, 0.1f, 1},
                                  {1.f, 0.4f, 0.08f, 1},
                                  {1.5f, 0.3f, 0.06f, 0},
                                  {2.f, 0.4f, 0.09f, 1}},
                       .spread = 0.02f,
                       .walk = 0.2f,
                       .fillGain = 0.2f};
    Groove fiesta = dance;
    fiesta.pad = 0.04f;
    const Melody theme = {{76, 1.f},  {77, 1.f},  {80, 1.f}, {81, 2.f},  {80, 0.5f}, {77, 0.5f},
                          {76, 1.5f}, {77, 0.5f}, {76, 1.f}, {76, 3.f},  {74, 1.f},  {77, 1.f},
                          {81, 1.f},  {79, 1.f},  {77, 1.f}, {76, 0.5f}, {74, 0.5f}, {77, 1.f},
                          {76, 1.f},  {74, 1.f},  {76, 3.f}};
    const Melody bridge = {{69, 1.f}, {72, 1.f}, {76, 1.f}, {76, 2.f}, {74, 1.f},  {71, 1.f},
                           {74, 1.f}, {79, 1.f}, {77, 2.f}, {76, 1.f}, {77, 1.5f}, {76, 0.5f},
                           {74, 1.f}, {72, 3.f}, {71, 1.f}, {72, 1.f}, {71, 1.f},  {68, 3.f}};
    const Melody lick = {{64, 0.5f}, {65, 0.5f}, {68, 0.5f}, {69, 0.5f}, {71, 1.f}, {72, 0.5f},
                         {71, 0.5f}, {69, 0.5f}, {68, 0.5f}, {65, 1.f},  {64, 3.f}};

    // Intro: the hot wind, the castanets, the twang's Phrygian lick.
    int s = arr.Section({&E, &F, &E, &E}, 4, rest, 1.f);
    band.Play(Inst::Wind, arr.At(s), 0, 8.f, 0.06f, 0.5f, 0.2f);
    band.Line(Inst::Twang, arr.At(s), lick, 0.2f, -0.3f);
    // A: the trumpets in thirds, twice; the twang doubles them low the second time.
    s = arr.Section(verse, 16, dance, 1.f);
    arr.Crash(s, 0.1f);
    for (int half = 0; half < 2; ++half) {
        const float at = arr.At(s + 8 * half);
        band.Line(Inst::Trumpet, at, theme, 0.24f, -0.15f);
        band.Line(Inst::Trumpet, at, InScale(theme, phrygian, -2), 0.16f, 0.2f);
    }
    band.Line(Inst::Twang, arr.At(s + 8), theme, 0.12f, -0.3f, -24);
    // B: A minor down to E, the muted trumpet first, then both trumpets open.
    s = arr.Section({&Am, &Am, &G, &G, &F, &F, &E, &E}, 16, fiesta, 1.05f);
    arr.Crash(s, 0.12f);
    band.Line(Inst::Muted, arr.At(s), bridge, 0.22f, 0.1f);
    band.Line(Inst::Trumpet, arr.At(s + 8), bridge, 0.22f, -0.15f);
    band.Line(Inst::Trumpet, arr.At(s + 8), InScale(bridge, phrygian, -2), 0.15f, 0.2f);
    // Break: back to the castanets and the bass, the lick twice, the wind.
    s = arr.Section({&E, &F, &E, &F, &E, &F, &E, &E}, 8, rest, 1.f);
    band.Line(Inst::Twang, arr.At(s), lick, 0.2f, -0.3f);
    band.Line(Inst::Twang, arr.At(s + 4), lick, 0.2f, 0.3f, 12);
    band.Play(Inst::Wind, arr.At(s + 2), 0, 10.f, 0.05f, -0.5f, 0.2f);
    // A, all in: the trumpets, the strings, the twang.
    s = arr.Section(verse, 16, fiesta, 1.1f);
    arr.Crash(s, 0.13f);
    for (int half = 0; half < 2; ++half) {
        const float at = arr.At(s + 8 * half);
        band.Line(Inst::Trumpet, at, theme, 0.24f, -0.15f);
        band.Line(Inst::Trumpet, at, InScale(theme, phrygian, -2), 0.16f, 0.2f);
        band.Line(Inst::Strings, at, theme, 0.06f, 0.35f, -12);
    }
    // Coda: the dance winds down on E and F; the F leads back to the start's E.
    s = arr.Section({&E, &F, &E, &F, &Dm, &Dm, &F, &F}, 8, dance, 0.8f);
    band.Line(Inst::Trumpet, arr.At(s),
              {{76, 3.f}, {77, 3.f}, {76, 3.f}, {77, 3.f}, {74, 6.f}, {77, 5.f}}, 0.2f, -0.1f);
    band.Line(Inst::Twang, arr.At(s + 6), {{65, 1.f}, {64, 1.f}, {65, 1.f}, {69, 3.f}}, 0.16f,
              -0.3f);
    return band.Finish(0.8f);
}

// ---------------------------------------------------------------- Frostbite Pass

// Sparse and cold in F sharp minor: the wind through the pass, bells like ice, a whistle
// with the mountains' echo, a slow arpeggio high on the guitar, hardly a drum.
std::vector<float> MusicFrostbite() {
    Band band(kFrostbite, "music_frostbite");
    Arranger arr(band, kFrostbite.beatsPerBar);
    constexpr Chord Fsm = Minor(42), D = Major(38), A = Major(45), E = Major(40);
    constexpr Chord Bm = Minor(47), Cs7 = Seventh(37);
    // The strings alone, and the bass's whole notes.
    const Groove hush{.bass = {{0.f, 3.8f, 0.25f, Root}}, .pad = 0.04f};
    const Groove air{.pad = 0.04f};
    // The arpeggio up high, snow on the shaker now and then, a far-off drum.
    const Groove snow{.drums = {{Inst::Shaker, 1.5f, 0.025f, 0, -0.5f, 0.4f, 0.4f},
                                {Inst::Shaker, 3.5f, 0.025f, 0, 0.5f, 0.4f, 0.4f},
                                {Inst::Tom, 0.f, 0.1f, 38, 0.f, 0.5f, 0.6f}},
                      .bass = {{0.f, 3.8f, 0.3f, Root}},
                      .picks = {{0.f, 1.4f, 0.06f, 4},
                                {0.5f, 1.4f, 0.045f, 5},
                                {1.f, 1.4f, 0.045f, 6},
                                {1.5f, 1.4f, 0.045f, 7},
                                {2.f, 1.4f, 0.045f, 6},
                                {2.5f, 1.4f, 0.045f, 5},
                                {3.f, 1.f, 0.045f, 4},
                                {3.5f, 1.f, 0.04f, 5}}};
    const Melody theme = {{73, 2.f},  {69, 1.f},  {66, 1.f}, {69, 3.f}, {74, 1.f},
                          {73, 1.5f}, {71, 0.5f}, {69, 2.f}, {68, 4.f}, {66, 1.f},
                          {69, 1.f},  {73, 2.f},  {78, 2.f}, {76, 1.f}, {74, 1.f},
                          {73, 1.f},  {71, 1.f},  {74, 2.f}, {73, 4.f}};
    const Melody ice = {{86, 1.f}, {85, 1.f}, {81, 2.f}, {81, 1.f}, {78, 1.f},
                        {74, 2.f}, {78, 2.f}, {73, 2.f}, {77, 4.f}};

    // Intro: the wind and the strings, a few bells.
    int s = arr.Section({&Fsm, &Fsm, &D, &E}, 4, air, 1.f);
    band.Play(Inst::Wind, arr.At(s), 0, 7.f, 0.09f, -0.5f, 0.3f);
    band.Play(Inst::Wind, arr.At(s + 2), 0, 8.f, 0.07f, 0.5f, 0.3f);
    band.Line(Inst::Bell, arr.At(s) + 2.f, {{85, 3.f}, {81, 3.f}, {78, 4.f}, {80, 4.f}}, 0.08f,
              0.4f, 0, 0.6f);
    // A: the whistle's tune over the arpeggio, with a long echo off the mountains.
    s = arr.Section({&Fsm, &D, &A, &E, &Fsm, &D, &Bm, &Cs7}, 8, snow, 1.f);
    band.Line(Inst::Whistle, arr.At(s), theme, 0.24f, 0.f, 0, 0.55f);
    band.Play(Inst::Wind, arr.At(s + 4), 0, 10.f, 0.05f, 0.6f, 0.3f);
    // Interlude: the bells play like ice, the wind rises.
    s = arr.Section({&Bm, &D, &Fsm, &Cs7}, 4, hush, 1.f);
    band.Line(Inst::Bell, arr.At(s), ice, 0.1f, 0.3f, 0, 0.6f);
    band.Play(Inst::Wind, arr.At(s), 0, 12.f, 0.09f, -0.4f, 0.3f);
    // A again: the muted trumpet far off, the whistle answers, the C sharp that leads round.
    s = arr.Section({&Fsm, &D, &A, &E, &Bm, &Cs7}, 6, snow, 0.9f);
    band.Line(Inst::Muted, arr.At(s),
              {{73, 2.f},
               {69, 1.f},
               {66, 1.f},
               {69, 3.f},
               {74, 1.f},
               {73, 1.5f},
               {71, 0.5f},
               {69, 2.f},
               {68, 4.f}},
              0.14f, -0.3f, -12, 0.5f);
    band.Line(Inst::Whistle, arr.At(s + 2), {{76, 2.f}, {73, 2.f}, {71, 4.f}, {74, 4.f}, {73, 4.f}},
              0.22f, 0.1f, 0, 0.55f);
    band.Play(Inst::Bell, arr.At(s + 5), 77, 0, 0.06f, 0.4f, 0.6f);
    // Quieter than the other chapters: the cold is heard in what is left out.
    return band.Finish(0.6f);
}

// ---------------------------------------------------------------- Black Mesa Stronghold

// The finale in D minor: war drums on the toms, the bass pounding eighths, a low bell
// tolling, the twang's riff with its tritone, the trumpets over it all.
std::vector<float> MusicBlackMesa() {
    Band band(kBlackMesa, "music_black_mesa");
    Arranger arr(band, kBlackMesa.beatsPerBar);
    constexpr Chord Dm = Minor(38), Bb = Major(34), Gm = Minor(43), A = Major(45), A7 = Seventh(45);
    constexpr Chord Eb = Major(39), C = Major(36), Gsdim = Diminished(44);
    const std::initializer_list<int> harmonicMinor = {2, 4, 5, 7, 9, 10, 1};
    const std::vector<const Chord*> verse = {&Dm, &Bb, &Gm, &A, &Dm, &Eb, &C, &A};
    const std::vector<Hit> warDrums = {{Inst::Tom, 0.f, 0.3f, 38},
                                       {Inst::Tom, 0.5f, 0.12f, 38},
                                       {Inst::Tom, 1.f, 0.16f, 41},
                                       {Inst::Tom, 1.5f, 0.22f, 38},
                                       {Inst::Tom, 2.f, 0.16f, 41},
                                       {Inst::Tom, 2.5f, 0.12f, 38},
                                       {Inst::Tom, 3.f, 0.2f, 43},
                                       {Inst::Tom, 3.5f, 0.14f, 41, 0.f, 0.6f},
                                       {Inst::Kick, 0.f, 0.45f, 0, 0.f, 1.f, 0.f},
                                       {Inst::Kick, 1.5f, 0.35f, 0, 0.f, 1.f, 0.f}};
    const Groove drums{.drums = warDrums};
    // The siege: the bass pounds eighths on the root, the guitar chops the off-beats, the
    // snare on two and four.
    std::vector<Pluck> pound;
    for (int k = 0; k < 8; ++k)
        pound.push_back(
            {0.5f * static_cast<float>(k), 0.45f, k % 2 ? 0.36f : 0.46f, k == 7 ? Octave : Root});
    const Groove siege{.drums = With(warDrums, {{Inst::Snare, 1.f, 0.2f, 0, 0.1f},
                                                {Inst::Snare, 3.f, 0.22f, 0, 0.1f}}),
                       .bass = pound,
                       .strums = {{0.5f, 0.2f, 0.07f, 1}, {2.5f, 0.2f, 0.07f, 1}},
                       .fillGain = 0.3f};
    Groove assault = siege;
    assault.pad = 0.05f;
    const Melody theme = {{62, 1.5f}, {65, 0.5f}, {69, 2.f}, {70, 1.5f}, {69, 0.5f}, {65, 2.f},
                          {67, 1.f},  {70, 1.f},  {74, 1.f}, {72, 1.f},  {73, 3.f},  {0, 1.f},
                          {74, 1.5f}, {72, 0.5f}, {69, 2.f}, {70, 1.f},  {67, 1.f},  {63, 2.f},
                          {64, 1.f},  {67, 1.f},  {72, 1.f}, {70, 1.f},  {69, 3.f},  {0, 1.f}};
    const Melody charge = {{74, 2.f},  {79, 2.f}, {79, 1.f}, {77, 0.5f}, {75, 0.5f}, {74, 2.f},
                           {77, 2.f},  {74, 1.f}, {70, 1.f}, {73, 2.f},  {76, 2.f},  {79, 1.5f},
                           {77, 0.5f}, {74, 2.f}, {75, 1.f}, {74, 1.f},  {70, 1.f},  {67, 1.f},
                           {68, 1.f},  {71, 1.f}, {74, 1.f}, {77, 1.f},  {76, 2.f},  {73, 2.f}};
    // The riff: up from D to the A flat, the tritone, and back.
    const Melody riff = {{50, 1.f}, {53, 0.5f}, {55, 0.5f}, {56, 1.f}, {55, 0.5f}, {53, 0.5f}};
    auto riffs = [&](int from, int bars, float gain) {
        for (int b = 0; b < bars; ++b) band.Line(Inst::Twang, arr.At(from + b), riff, gain, -0.3f);
    };
    auto toll = [&](int bar) { band.Play(Inst::Bell, arr.At(bar), 50, 0, 0.14f, 0.2f, 0.5f); };

    // Intro: the bell tolls over the war drums, the drone, the riff creeps in.
    int s = arr.Section({&Dm}, 4, drums, 0.7f);
    arr.Drone(s, 4, 38, 0.08f, 0.06f);
    for (int b = 0; b < 4; ++b) toll(s + b);
    riffs(s + 2, 2, 0.16f);
    // A: the siege; the muted trumpet's menace, the riff underneath.
    s = arr.Section(verse, 8, siege, 0.95f);
    arr.Crash(s, 0.12f);
    band.Line(Inst::Muted, arr.At(s), theme, 0.22f, 0.1f, -12);
    riffs(s, 2, 0.14f);
    riffs(s + 4, 2, 0.14f);
    // A again: the open trumpet takes the tune, the strings come in.
    s = arr.Section(verse, 8, assault, 1.f);
    arr.Crash(s, 0.12f);
    band.Line(Inst::Trumpet, arr.At(s), theme, 0.24f, -0.1f);
    // B: the charge, both trumpets high, the diminished chord before the last A.
    s = arr.Section({&Gm, &Eb, &Bb, &A, &Gm, &Eb, &Gsdim, &A7}, 8, assault, 1.1f);
    arr.Crash(s, 0.15f);
    band.Line(Inst::Trumpet, arr.At(s), charge, 0.24f, -0.1f);
    band.Line(Inst::Trumpet, arr.At(s), InScale(charge, harmonicMinor, -2), 0.15f, 0.25f);
    arr.Crash(s + 4, 0.12f);
    // Break: the war drums alone, the bell, the muted trumpet's low D, E flat, D, C sharp.
    s = arr.Section({&Dm}, 4, drums, 0.9f);
    for (int b = 0; b < 4; b += 2) toll(s + b);
    band.Line(Inst::Muted, arr.At(s), {{62, 4.f}, {63, 4.f}, {62, 4.f}, {61, 4.f}}, 0.18f, 0.1f,
              -12);
    // A, all in: trumpet and muted trumpet, the riff, the strings.
    s = arr.Section(verse, 8, assault, 1.15f);
    arr.Crash(s, 0.16f);
    band.Line(Inst::Trumpet, arr.At(s), theme, 0.24f, -0.1f);
    band.Line(Inst::Muted, arr.At(s), theme, 0.14f, 0.2f, -12);
    riffs(s, 8, 0.12f);
    // Coda: the bell and the trumpet's last climb; the A7 leads round to the drums again.
    s = arr.Section({&Dm, &Eb, &Dm, &A7}, 4, siege, 0.9f);
    toll(s);
    toll(s + 2);
    band.Line(Inst::Trumpet, arr.At(s), {{74, 4.f}, {75, 4.f}, {74, 4.f}, {73, 4.f}}, 0.22f, -0.1f);
    return band.Finish(0.8f);
}

// ---------------------------------------------------------------- jingles

// The win: a trumpet call up the A major chord to a held top note, a strum, a crash and
// a bell.
std::vector<float> JingleWin() {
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
std::vector<float> JingleFail() {
    Band band(100.f, kJingleFailSeconds, false, SeedOf("jingle_fail"));
    band.Line(Inst::Muted, 0.f, {{64, 0.7f}, {63, 0.7f}, {62, 0.7f}, {61, 2.5f}}, 0.38f, 0.f, 0,
              0.3f);
    band.Play(Inst::Tom, 0.f, 40, 0, 0.35f, 0.f, 0.2f);
    band.Play(Inst::Tom, 2.1f, 36, 0, 0.45f, 0.f, 0.2f);
    band.Play(Inst::Bass, 2.1f, 37, 2.f, 0.45f, 0.f, 0.05f);
    band.Play(Inst::Bell, 2.1f, 49, 0, 0.12f, 0.2f, 0.4f);
    return band.Finish(0.75f);
}

}  // namespace platform::audio_synth

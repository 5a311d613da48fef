/*
 * Builds sound effects and music loops out of sines, filtered noise, saws and plucked strings.
 * PresetNames and FindPreset read a static table whose rows pair a name with a channel count, a
 * frame count and a maker function; Synthesize seeds a generator from the row's name and runs that
 * maker. Effects fill a mono buffer layer by layer and then go through Finish, while the two loops
 * composed here place notes by beat into a stereo Loop. The frame counts are worked out apart from
 * the makers, so a maker's length and its row must change together.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthKit.h"

namespace platform::audio_synth {
namespace {

// ---------------------------------------------------------------- gun shots

// The lengths of the sounds below, which the table gives before they are made.
constexpr float kPistolSeconds = 0.55f;
constexpr float kRevolverSeconds = 1.1f;
constexpr float kShotgunSeconds = 1.3f;
constexpr float kRifleSeconds = 0.9f;
constexpr float kAutomaticSeconds = 0.26f;
// Used by both Hit and HitBody, which share BlowOn, and by their two table rows.
constexpr float kBlowSeconds = 0.3f;
constexpr float kHitHeadSeconds = 0.45f;

// Filled by position with eighteen floats, so a new or moved field shifts the meaning of every
// later number in the presets without a compile error.
struct Shot {
    float length;
    // Levels are plain gains applied before the drive, decays are seconds handed to Env, and the
    // high pass is in Hz.
    float crackLevel, crackDecay, crackHighPass;
    float bodyLevel, bodyFrom, bodyTo, bodyDecay;
    float thumpLevel, thumpFrom, thumpTo, thumpDecay;
    float tailLevel, tailHz, tailDecay;
    float drive;
    float echoDelay, echoLevel;
};

// A shot: the supersonic crack, the muzzle blast (noise closing from bright to dull), the
// low thump of the charge and the room's tail.
Mono GunShot(const Shot& p, Rng& rng) {
    Mono b = MakeMono(p.length);
    // One filter per layer, declared outside the loop, because a filter carries its state from
    // sample to sample and the layers must not disturb one another.
    Svf crack, body, tail;
    float phase = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        // Every sample draws three noise values in a fixed order: crack, body, tail. The generator
        // is seeded, so an added or reordered draw changes the sound of all the shots.
        float v =
            crack.High(rng.Noise(), p.crackHighPass) * Env(t, 0.0002f, p.crackDecay) * p.crackLevel;
        // The blast's low pass falls with a time constant of 0.7 of the body's decay. For the
        // pistol (9000 to 1800 Hz, decay 0.028 s) that is 0.0196 s, by which time the cutoff is
        // 1800 + 7200 * 0.37, about 4450 Hz.
        const float cutoff =
            p.bodyTo + (p.bodyFrom - p.bodyTo) * std::exp(-t / (p.bodyDecay * 0.7f));
        v +=
            body.Low(rng.Noise(), cutoff, 0.9f) * Env(t, 0.0008f, p.bodyDecay) * p.bodyLevel * 1.6f;
        // The pitch drop has a fixed 25 ms constant, whatever the gun. The revolver starts at 130
        // Hz and is near 76 Hz after 25 ms, on its way to 45.
        const float f = p.thumpTo + (p.thumpFrom - p.thumpTo) * std::exp(-t / 0.025f);
        // The phase is summed step by step because the frequency moves; sin(2 pi f t) with a
        // changing f would give the wrong pitch.
        phase += f / kFs;
        // Keeping the phase in 0 to 1 keeps the float precise however long the sound runs.
        phase -= std::floor(phase);
        v += std::sin(kTwoPi * phase) * Env(t, 0.001f, p.thumpDecay) * p.thumpLevel;
        v += tail.Band(rng.Noise(), p.tailHz, 0.8f) * Env(t, 0.012f, p.tailDecay) * p.tailLevel *
             2.f;
        b[i] = v;
    }
    // Drive comes before Echo, so the echo is made from the already driven shot and the overlap of
    // the two is not driven again.
    Drive(b, p.drive);
    Echo(b, p.echoDelay, p.echoLevel);
    return b;
}

// A second, later reflection off a far wall (a canyon, the street's far side).
void Slap(Mono& b, float delay, float level, float lowPass) {
    const size_t d = static_cast<size_t>(delay * kFs);
    // A zero delay must leave here: the unsigned loop below would satisfy i >= 0 for ever. A delay
    // past the end has nowhere to land, and the same test catches an empty buffer before size() -
    // 1 wraps.
    if (d == 0 || d >= b.size()) return;
    // The blend below halves the plain signal and adds half of its low-passed copy from the delay
    // onwards, so what is left of the direct shot there is dulled along with the reflection.
    Svf lp;
    // Walking backwards reads samples that have not been changed yet, which gives a single
    // reflection. With d = 2 and level 0.5, {1,0,0,0,0} becomes {1,0,0.5,0,0}; walking forwards
    // would feed back and also put 0.25 in the last place.
    for (size_t i = b.size() - 1; i >= d; --i) b[i] += b[i - d] * level;
    // The reflection comes back dull: the air takes its top off.
    for (size_t i = d; i < b.size(); ++i) b[i] = b[i] * 0.5f + lp.Low(b[i], lowPass) * 0.5f;
}

// A semi-automatic pistol: a bright crack and a short bark, then the slide runs back and
// slams home.
Mono Pistol(Rng& rng) {
    Mono b = GunShot({kPistolSeconds, 1.f, 0.003f, 3500.f, 0.8f, 9000.f, 1800.f, 0.028f, 0.6f,
                      200.f, 75.f, 0.04f, 0.18f, 1800.f, 0.12f, 1.8f, 0.07f, 0.12f},
                     rng);
    // The clicks are added after GunShot returns, so neither the drive nor the echo touches them.
    Click(b, 0.045f, 3200.f, 4700.f, 0.22f, rng, 0.012f);  // the slide goes back
    Click(b, 0.085f, 2600.f, 3900.f, 0.2f, rng, 0.015f);   // and slams home
    return b;
}

// A big-bore revolver: a lower, heavier blast with a deep boom and the canyon answering.
Mono Revolver(Rng& rng) {
    Mono b = GunShot({kRevolverSeconds, 1.f, 0.005f, 2000.f, 1.f, 6000.f, 600.f, 0.06f, 1.f, 130.f,
                      45.f, 0.09f, 0.35f, 900.f, 0.3f, 2.3f, 0.19f, 0.26f},
                     rng);
    // The slap comes well after the 0.19 s echo and leaves 0.68 s of the 1.1 s buffer for the
    // reflection to die away.
    Slap(b, 0.42f, 0.16f, 1200.f);
    return b;
}

// A pump shotgun: a wide, dark boom with a long tail, then the pump racks (back, forward).
Mono Shotgun(Rng& rng) {
    Mono b = GunShot({kShotgunSeconds, 0.8f, 0.007f, 1500.f, 1.f, 4000.f, 350.f, 0.1f, 1.f, 100.f,
                      35.f, 0.16f, 0.4f, 650.f, 0.4f, 2.6f, 0.17f, 0.22f},
                     rng);
    // Each stroke of the pump is a click and a thump at the same moment; the forward stroke, 0.13
    // s later, is pitched a little higher so that the two can be told apart.
    Click(b, 0.5f, 1400.f, 2300.f, 0.3f, rng, 0.03f);
    Thump(b, 0.5f, 260.f, 200.f, 0.02f, 0.025f, 0.15f);
    Click(b, 0.63f, 1800.f, 2800.f, 0.34f, rng, 0.025f);
    Thump(b, 0.63f, 300.f, 230.f, 0.02f, 0.02f, 0.15f);
    return b;
}

// A rifle: the sharpest crack of all, a ringing steel note, a thin tail that carries far.
Mono Rifle(Rng& rng) {
    Mono b = GunShot({kRifleSeconds, 1.f, 0.0018f, 5000.f, 0.7f, 11000.f, 2200.f, 0.022f, 0.5f,
                      210.f, 90.f, 0.035f, 0.22f, 2200.f, 0.3f, 1.5f, 0.26f, 0.25f},
                     rng);
    // The steel note is a plain 1900 Hz sine over the first 0.3 s, six times its 0.05 s decay.
    // Added after the shot is finished, it stays undistorted and unechoed.
    for (int i = 0; i < At(0.3f); ++i) {
        const float t = static_cast<float>(i) / kFs;
        Add(b, i, std::sin(kTwoPi * 1900.f * t) * Env(t, 0.0005f, 0.05f) * 0.12f);
    }
    return b;
}

// One round of a submachine gun: short and punchy, with the bolt's click, so a stream of
// them rattles instead of smearing.
Mono Automatic(Rng& rng) {
    // The short 0.05 s tail and the zero echo delay and level keep the round inside its 0.26 s
    // buffer.
    Mono b = GunShot({kAutomaticSeconds, 0.8f, 0.002f, 2800.f, 0.9f, 6000.f, 1200.f, 0.02f, 0.7f,
                      170.f, 80.f, 0.025f, 0.12f, 1300.f, 0.05f, 2.2f, 0.f, 0.f},
                     rng);
    Click(b, 0.03f, 2500.f, 3600.f, 0.18f, rng, 0.012f);
    return b;
}

// ---------------------------------------------------------------- effects

Mono Reload(Rng& rng) {
    Mono b = MakeMono(0.8f);
    Click(b, 0.04f, 2200.f, 3400.f, 0.7f, rng);  // magazine out
    // The hand slides the fresh magazine along the grip.
    Svf swish;
    // The swish fills the gap between the two magazine clicks, from 0.22 to 0.46 s; its length is
    // repeated as span below, so the three numbers go together.
    for (int i = At(0.22f); i < At(0.46f); ++i) {
        const float t = static_cast<float>(i - At(0.22f)) / kFs;
        const float span = 0.24f;
        // Half a sine: silent at both ends and loudest at 0.12 s. The min stops the angle at pi,
        // past which the envelope would turn negative.
        const float env = std::sin(kPi * std::min(t / span, 1.f));
        // The band's centre climbs from 1500 to 3500 Hz over the swish.
        Add(b, i, swish.Band(rng.Noise(), 1500.f + 2000.f * t / span, 2.f) * env * 0.35f);
    }
    Click(b, 0.53f, 1800.f, 2900.f, 1.f, rng);  // magazine in
    Thump(b, 0.53f, 320.f, 240.f, 0.02f, 0.03f, 0.5f);
    Click(b, 0.68f, 3000.f, 4200.f, 0.55f, rng, 0.018f);  // the action closes
    return b;
}

Mono EmptyClick(Rng& rng) {
    Mono b = MakeMono(0.15f);
    // The click and the thump both start at sample zero, so the sound answers the trigger with no
    // delay.
    Click(b, 0.f, 4200.f, 6100.f, 1.f, rng, 0.01f);
    Thump(b, 0.f, 1100.f, 900.f, 0.01f, 0.008f, 0.3f);
    return b;
}

Mono Explosion(Rng& rng) {
    Mono b = MakeMono(3.f);
    Svf crack, rumble, debris;
    // brown is the running sum behind the rumble, and phase belongs to the boom; both must outlive
    // a single sample.
    float brown = 0.f, phase = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        float v = crack.High(rng.Noise(), 1000.f) * Env(t, 0.0005f, 0.02f) * 0.8f;
        // The boom starts at 28 + 42 = 70 Hz and is near 43 Hz after 0.15 s.
        const float f = 28.f + 42.f * std::exp(-t / 0.15f);
        phase += f / kFs;
        phase -= std::floor(phase);
        v += std::sin(kTwoPi * phase) * Env(t, 0.003f, 0.5f);
        // Brown noise (integrated white) closing from 900 Hz to 120 Hz: the rolling blast.
        brown = brown * 0.995f + rng.Noise() * 0.1f;
        // The 0.995 factor above makes the sum leak, so it cannot drift away from zero as a pure
        // integral of noise would.
        v += rumble.Low(brown, 120.f + 780.f * std::exp(-t / 0.4f)) * Env(t, 0.004f, 0.9f) * 2.5f;
        // Debris: sparse crackles, thinning out.
        if (t < 1.4f && rng.Uniform() < 0.002f * std::exp(-t / 0.5f)) {
            // The chance of a crackle is 0.002 a sample at the start and about 0.00012 near 1.4 s.
            // The generator is drawn for that test only before 1.4 s, because the time is checked
            // first.
            const float level = rng.Range(0.1f, 0.35f);
            // A crackle is 4 ms of noise fading in a straight line, written at this sample and
            // ahead of it.
            for (int k = 0; k < At(0.004f); ++k)
                Add(b, static_cast<int>(i) + k, rng.Noise() * level * (1.f - k / (kFs * 0.004f)));
        }
        // This has to add: crackles may already lie at this index, and a plain assignment would
        // wipe them out. They also skip the 2500 Hz band, which is fed only by v.
        b[i] += debris.Band(v, 2500.f, 0.5f) * 0.1f + v;
    }
    Drive(b, 2.f);
    return b;
}

Mono GlassBreak(Rng& rng) {
    Mono b = MakeMono(1.4f);
    Svf impact;
    // The first impact is a bright noise burst with a short 1200 Hz knock beneath it, both over
    // within 0.2 s.
    for (int i = 0; i < At(0.2f); ++i) {
        const float t = static_cast<float>(i) / kFs;
        Add(b, i, impact.High(rng.Noise(), 3000.f) * Env(t, 0.0003f, 0.015f) * 0.8f);
        Add(b, i, std::sin(kTwoPi * 1200.f * t) * Env(t, 0.0005f, 0.02f) * 0.3f);
    }
    // Shards: many small bright rings, thick at first, fewer as the pieces settle.
    for (int s = 0; s < 70; ++s) {
        const float u = rng.Uniform();
        // Squaring the random number crowds the shards towards the start: u = 0.5 gives 0.225 s,
        // so about half of them begin in the first quarter of the 0.9 s spread.
        const float start = 0.9f * u * u;
        const float f = rng.Range(2500.f, 8000.f);
        const float decay = rng.Range(0.02f, 0.09f);
        // Late shards are quieter: the factor runs from 1 at the start down to 0.1 at 0.9 s.
        const float level = rng.Range(0.15f, 0.45f) * (1.f - start);
        const int s0 = At(start);
        // A ring is computed for six of its own decays, between 0.12 and 0.54 s, and not to the
        // end of the buffer.
        for (int i = 0; i < At(decay * 6.f); ++i) {
            const float t = static_cast<float>(i) / kFs;
            const float e = Env(t, 0.0004f, decay);
            // The second partial, at 1.51 times the first, is not a whole multiple, which makes
            // the ring sound like glass and not like a musical note.
            Add(b, s0 + i,
                (std::sin(kTwoPi * f * t) + 0.5f * std::sin(kTwoPi * f * 1.51f * t)) * e * level);
        }
    }
    // Fine high noise under the shards fills the gaps between the first rings.
    Svf grit;
    for (int i = 0; i < At(0.35f); ++i) {
        const float t = static_cast<float>(i) / kFs;
        Add(b, i, grit.High(rng.Noise(), 5000.f) * Env(t, 0.002f, 0.08f) * 0.3f);
    }
    return b;
}

// A blow landing on a body: a falling thump, a burst of low noise and a wet squelch.
struct Blow {
    // Filled by position with eleven floats, so Hit and HitBody must follow any change in the
    // order of the fields.
    float thumpFrom, thumpTo, thumpDecay;
    float lowCut, lowDecay, lowLevel;
    float squishHz, squishQ, squishDecay, squishLevel;
    float drive;
};

// The three layers start together, but the squelch has a 4 ms attack against 0.5 ms for the low
// noise, so the impact is heard first and the wet part just behind it.
Mono BlowOn(const Blow& p, Rng& rng) {
    Mono b = MakeMono(kBlowSeconds);
    Thump(b, 0.f, p.thumpFrom, p.thumpTo, 0.02f, p.thumpDecay, 1.f);
    Svf low, squish;
    for (int i = 0; i < At(kBlowSeconds); ++i) {
        const float t = static_cast<float>(i) / kFs;
        Add(b, i, low.Low(rng.Noise(), p.lowCut) * Env(t, 0.0005f, p.lowDecay) * p.lowLevel);
        Add(b, i,
            squish.Band(rng.Noise(), p.squishHz, p.squishQ) * Env(t, 0.004f, p.squishDecay) *
                p.squishLevel);
    }
    // Driving the finished sum presses the layers into one sound; driving them one by one would
    // not blend them.
    Drive(b, p.drive);
    return b;
}

// A kick or a punch.
Mono Hit(Rng& rng) {
    return BlowOn({140.f, 60.f, 0.045f, 1500.f, 0.025f, 1.2f, 700.f, 2.f, 0.06f, 0.8f, 1.2f}, rng);
}

// A round going into a body: duller and meatier than a blow, all low.
Mono HitBody(Rng& rng) {
    return BlowOn({120.f, 55.f, 0.05f, 900.f, 0.03f, 1.1f, 480.f, 2.5f, 0.07f, 0.9f, 1.4f}, rng);
}

// A head shot: a hard, bright crack and a high ringing "tink" that says it counted.
Mono HitHead(Rng& rng) {
    Mono b = MakeMono(kHitHeadSeconds);
    Svf crack;
    for (int i = 0; i < At(kHitHeadSeconds); ++i) {
        const float t = static_cast<float>(i) / kFs;
        Add(b, i, crack.High(rng.Noise(), 2200.f) * Env(t, 0.0002f, 0.006f) * 1.2f);
        // The three partials are weighted 0.6, 0.3 and 0.1, which add up to 1, so the ring stays
        // within 0.7 before the envelope.
        Add(b, i,
            (std::sin(kTwoPi * 2350.f * t) * 0.6f + std::sin(kTwoPi * 3525.f * t) * 0.3f +
             std::sin(kTwoPi * 5870.f * t) * 0.1f) *
                Env(t, 0.0008f, 0.09f) * 0.7f);
    }
    Thump(b, 0.f, 220.f, 110.f, 0.01f, 0.02f, 0.35f);
    return b;
}

// A step is two contacts, the heel at zero and the sole 45 ms later. Both are rendered for 0.2 s,
// so the second ends at 0.245 s, inside the 0.3 s buffer.
Mono Footstep(Rng& rng) {
    Mono b = MakeMono(0.3f);
    for (float start : {0.f, 0.045f}) {
        // An exact comparison works here because start is copied straight from the literal 0.f in
        // the list.
        const bool heel = start == 0.f;
        // Declared inside the loop so that the second contact starts with filters at rest.
        Svf low, grit;
        const int s0 = At(start);
        for (int i = 0; i < At(0.2f); ++i) {
            const float t = static_cast<float>(i) / kFs;
            Add(b, s0 + i,
                low.Low(rng.Noise(), heel ? 500.f : 800.f) *
                    Env(t, 0.002f, heel ? 0.025f : 0.018f) * (heel ? 1.6f : 1.f));
            Add(b, s0 + i, grit.High(rng.Noise(), 3500.f) * Env(t, 0.001f, 0.012f) * 0.15f);
        }
        // Only the heel carries weight; the sole is lighter, brighter and shorter.
        if (heel) Thump(b, start, 110.f, 80.f, 0.02f, 0.03f, 0.5f);
    }
    return b;
}

Mono UiClick(Rng& rng) {
    Mono b = MakeMono(0.1f);
    float phase = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        // The tone slips from 1750 to 1600 Hz within a few hundredths of a second, which gives the
        // click its snap.
        phase += (1600.f + 150.f * std::exp(-t / 0.01f)) / kFs;
        phase -= std::floor(phase);
        b[i] = std::sin(kTwoPi * phase) * Env(t, 0.0005f, 0.014f) +
               std::sin(kTwoPi * 2650.f * t) * Env(t, 0.0005f, 0.009f) * 0.5f +
               rng.Noise() * Env(t, 0.0001f, 0.001f) * 0.2f;
    }
    return b;
}

Mono ScopeZoom(Rng& rng) {
    Mono b = MakeMono(0.6f);
    Svf band;
    float phase = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        // The sweep's progress, 0 to 1 over 0.45 s and then held; the tone and the noise band both
        // follow it.
        const float x = std::min(t / 0.45f, 1.f);
        // Fades in over 40 ms, holds, then falls from 0.45 to 0.57 s. The max keeps it at zero
        // afterwards, where the line would go on below it.
        const float env =
            std::min(t / 0.04f, 1.f) * (t > 0.45f ? std::max(0.f, 1.f - (t - 0.45f) / 0.12f) : 1.f);
        // One octave up, 240 to 480 Hz, as the zoom closes in.
        const float f = 240.f + 240.f * x;
        phase += f / kFs;
        phase -= std::floor(phase);
        // Folds the phase into a triangle wave: 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
        const float tri = 4.f * std::abs(phase - 0.5f) - 1.f;
        b[i] = band.Band(rng.Noise(), 700.f + 1900.f * x, 3.f) * env * 0.9f + tri * env * 0.12f;
    }
    // The click falls just after the sweep has reached its top, as the lens locks into place.
    Click(b, 0.47f, 2600.f, 3900.f, 0.6f, rng, 0.015f);
    return b;
}

// A burning fuse: hiss that breathes, with pops. The tail is blended into the head so the
// loop has no seam.
Mono Fuse(Rng& rng) {
    const float length = 1.5f, overlap = 0.1f;
    // The extra 0.1 s is made only to be blended into the start; the loop itself is 1.5 s, as its
    // table row says.
    Mono g = MakeMono(length + overlap);
    Svf hiss, pop;
    for (size_t i = 0; i < g.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        const float breathe = 1.f + 0.3f * std::sin(kTwoPi * 8.f * t);  // 12 whole cycles a loop
        // Adds, because pops from earlier samples may already have been written here.
        g[i] += hiss.Band(rng.Noise(), 4500.f, 0.9f) * 0.35f * breathe;
        if (rng.Uniform() < 0.0015f) {
            const float level = rng.Range(0.2f, 0.6f);
            for (int k = 0; k < At(0.0015f); ++k) {
                const size_t j = i + static_cast<size_t>(k);
                // A pop near the end would run past the buffer, so its last samples are dropped.
                if (j < g.size()) g[j] += pop.Band(rng.Noise(), 2000.f, 1.5f) * level;
            }
        }
    }
    const size_t n = static_cast<size_t>(length * kFs), x = static_cast<size_t>(overlap * kFs);
    Mono b(g.begin(), g.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < x; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(x);
        // At i = 0 the weight is 0 and the loop opens with g[n], the very sample that followed its
        // last one, g[n - 1]. By i = x it has moved over to the head, so neither end of the blend
        // jumps.
        b[i] = g[i] * w + g[n + i] * (1.f - w);
    }
    return b;
}

// Pure sines with no noise; the generator is taken only to fit the table's function type.
Mono Coin(Rng&) {
    Mono b = MakeMono(0.45f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kFs;
        float v = 0.f;
        // The first note fades out between 0.07 and 0.09 s (half level at 0.08), while the second
        // one is already starting, so the change of note does not click.
        if (t < 0.09f)
            v += (std::sin(kTwoPi * 988.f * t) + 0.3f * std::sin(kTwoPi * 1976.f * t)) *
                 Env(t, 0.002f, 0.09f) * (t > 0.07f ? (0.09f - t) / 0.02f : 1.f);
        // The second note has its own clock, so its sine and its envelope both begin at zero.
        const float t2 = t - 0.07f;
        if (t2 >= 0.f)
            v += (std::sin(kTwoPi * 1319.f * t2) + 0.3f * std::sin(kTwoPi * 2638.f * t2)) *
                 Env(t2, 0.002f, 0.2f);
        b[i] = v;
    }
    return b;
}

// ---------------------------------------------------------------- music

// A stereo loop: everything is written modulo the loop's length, so tails that ring past
// the end come back in at the start and the loop is seamless.
struct Loop {
    std::vector<float> s;  // interleaved stereo
    // Stereo frames, half the number of floats in s.
    size_t frames;
    float beat;
    explicit Loop(float bpm, int bars) : beat(60.f / bpm) {
        // At 96 beats a minute a beat is 0.625 s, so four bars of four beats last exactly 10 s.
        // LoopFramesOf repeats this sum and must stay equal to it.
        frames = static_cast<size_t>(std::lround(beat * 4.f * static_cast<float>(bars) * kFs));
        s.assign(frames * 2, 0.f);
    }
    void Put(size_t frame, float v, float pan) {
        const size_t f = frame % frames;
        // Pad moves its two voices 0.35 either side of the given pan, which may pass 1; unclamped,
        // a square root below would get a negative number.
        const float p = std::clamp(pan, -1.f, 1.f);
        // Equal-power panning: the squares of the two gains add up to 1, so the centre gets 0.707
        // on each side and a moving sound keeps its loudness.
        s[f * 2] += v * std::sqrt(0.5f * (1.f - p));
        s[f * 2 + 1] += v * std::sqrt(0.5f * (1.f + p));
    }
    // Turns beats from the loop's start into a frame; a result at or past the end is fine, since
    // Put wraps it.
    size_t Frame(float beats) const { return static_cast<size_t>(beats * beat * kFs); }
};

void Kick(Loop& l, float beats, float level) {
    const size_t s = l.Frame(beats);
    float phase = 0.f;
    for (int i = 0; i < At(0.4f); ++i) {
        const float t = static_cast<float>(i) / kFs;
        // The drum falls from 120 to 45 Hz, and the brief 1800 Hz tick below makes its start
        // audible on small speakers.
        phase += (45.f + 75.f * std::exp(-t / 0.04f)) / kFs;
        phase -= std::floor(phase);
        const float v = std::sin(kTwoPi * phase) * Env(t, 0.001f, 0.22f) +
                        std::sin(kTwoPi * 1800.f * t) * Env(t, 0.0002f, 0.003f) * 0.2f;
        l.Put(s + static_cast<size_t>(i), v * level, 0.f);
    }
}

void Snare(Loop& l, float beats, float level, Rng& rng) {
    const size_t s = l.Frame(beats);
    Svf band;
    for (int i = 0; i < At(0.35f); ++i) {
        const float t = static_cast<float>(i) / kFs;
        // Band-passed noise is the rattle of the wires, and the shorter 190 Hz sine is the drum's
        // skin.
        const float v = band.Band(rng.Noise(), 1800.f, 0.6f) * Env(t, 0.001f, 0.11f) * 1.4f +
                        std::sin(kTwoPi * 190.f * t) * Env(t, 0.001f, 0.05f) * 0.6f;
        l.Put(s + static_cast<size_t>(i), v * level, 0.05f);
    }
}

void Hat(Loop& l, float beats, float level, float decay, float pan, Rng& rng) {
    const size_t s = l.Frame(beats);
    Svf hp;
    // The length follows the decay, so closed hats (0.02 s) cost 0.12 s of samples and the longer
    // ones 0.36 s.
    for (int i = 0; i < At(decay * 6.f); ++i) {
        const float t = static_cast<float>(i) / kFs;
        l.Put(s + static_cast<size_t>(i),
              hp.High(rng.Noise(), 7000.f) * Env(t, 0.0005f, decay) * level, pan);
    }
}

// Two detuned saws through a gentle low pass, swelling in and dying away.
void Pad(Loop& l, float beats, float lengthBeats, int note, float level, float pan) {
    const size_t s = l.Frame(beats);
    // The release is followed for four of its time constants, 2.4 s, where it is below 2 percent.
    // In the menu loop a chord holds for 2.5 s, so it rings on under the next bar, and the last
    // one under the first.
    const float hold = lengthBeats * l.beat, release = 0.6f;
    const float f = Midi(note);
    // The second saw starts at another point of its cycle, so the pair does not begin in step.
    float pa = 0.f, pb = 0.37f;
    Svf lpA, lpB;
    for (int i = 0; i < At(hold + release * 4.f); ++i) {
        const float t = static_cast<float>(i) / kFs;
        const float env =
            std::min(t / 0.35f, 1.f) * (t > hold ? std::exp(-(t - hold) / release) : 1.f);
        // The saws lie 0.4 percent either side of the note: 220 Hz becomes 220.88 and 219.12,
        // which beat slowly, 1.76 times a second.
        const float fa = f * 1.004f, fb = f * 0.996f;
        pa += fa / kFs;
        pa -= std::floor(pa);
        pb += fb / kFs;
        pb -= std::floor(pb);
        const float a = lpA.Low(Saw(pa, fa / kFs), 1100.f);
        const float b = lpB.Low(Saw(pb, fb / kFs), 1100.f);
        l.Put(s + static_cast<size_t>(i), a * env * level, pan - 0.35f);
        l.Put(s + static_cast<size_t>(i), b * env * level, pan + 0.35f);
    }
}

// A plucked string (Karplus-Strong): a burst of noise in a tuned, damped delay line.
void Pluck(Loop& l, float beats, int note, float level, float pan, Rng& rng) {
    const size_t s = l.Frame(beats);
    const float f = Midi(note);
    // The delay length sets the pitch, rounded down to whole samples. At least two are needed, or
    // a cell's neighbour would be the cell itself.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kFs / f));
    std::vector<float> line(period);
    for (float& v : line) v = rng.Noise();
    float last = 0.f;
    Svf tone;
    for (int i = 0; i < At(1.2f); ++i) {
        const size_t k = static_cast<size_t>(i) % period;
        const float next = line[(k + 1) % period];
        const float v = line[k];
        // Averaging neighbours on every pass takes the high partials away first, and 0.996 lets
        // the rest die slowly, as on a real string. v is read beforehand, because this overwrites
        // its cell.
        line[k] = 0.5f * (v + next) * 0.996f;
        // This filter colours only the output and is not fed back into the line, so it does not
        // alter how the string decays.
        last = tone.Low(v, 3500.f);
        const float t = static_cast<float>(i) / kFs;
        l.Put(s + static_cast<size_t>(i), last * level * Env(t, 0.002f, 0.5f), pan);
    }
}

void Bass(Loop& l, float beats, float lengthBeats, int note, float level) {
    const size_t s = l.Frame(beats);
    const float f = Midi(note);
    const float hold = lengthBeats * l.beat;
    float phase = 0.f;
    Svf lp;
    for (int i = 0; i < At(hold + 0.08f); ++i) {
        const float t = static_cast<float>(i) / kFs;
        phase += f / kFs;
        phase -= std::floor(phase);
        // A 4 ms attack and a 20 ms release avoid clicks; the 0.08 s rendered after the hold
        // covers four release constants.
        const float env =
            std::min(t / 0.004f, 1.f) * (t > hold ? std::exp(-(t - hold) / 0.02f) : 1.f);
        // The filter opens at 660 Hz and closes to 160, which gives the note its pluck.
        const float cutoff = 160.f + 500.f * std::exp(-t / 0.06f);
        // The sine shares the saw's phase, so the two reinforce the fundamental and cannot drift
        // apart.
        const float v = lp.Low(Saw(phase, f / kFs), cutoff, 1.1f) + 0.4f * std::sin(kTwoPi * phase);
        l.Put(s + static_cast<size_t>(i), v * env * level, 0.f);
    }
}

void Stab(Loop& l, float beats, int note, float level, float pan) {
    const size_t s = l.Frame(beats);
    const float f = Midi(note);
    float phase = 0.f;
    Svf lp;
    for (int i = 0; i < At(0.3f); ++i) {
        const float t = static_cast<float>(i) / kFs;
        phase += f / kFs;
        phase -= std::floor(phase);
        // The cutoff drops from 3100 towards 900 Hz, so the stab opens bright and closes quickly.
        const float v = lp.Low(Square(phase, f / kFs), 900.f + 2200.f * std::exp(-t / 0.05f));
        l.Put(s + static_cast<size_t>(i), v * Env(t, 0.002f, 0.07f) * level, pan);
    }
}

// A calm loop for the menus: A minor, 96 beats a minute, four bars.
std::vector<float> MusicMenu(Rng& rng) {
    Loop l(96.f, 4);
    // Triads as note numbers for Midi, one a bar; bassNotes holds their roots in a lower register,
    // except in the third bar, where the bass shares the chord's 48.
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const int bassNotes[4] = {45, 41, 48, 43};
    // 0 to 2 pick a chord tone one octave up and 3 is the root two octaves up: in the first bar
    // 69, 72, 76, 81 and back down.
    const int arp[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int bar = 0; bar < 4; ++bar) {
        const float b0 = static_cast<float>(bar * 4);
        for (int n = 0; n < 3; ++n) Pad(l, b0, 4.f, chords[bar][n], 0.1f, 0.f);
        for (int e = 0; e < 8; ++e) {
            const int idx = arp[e];
            const int note = idx == 3 ? chords[bar][0] + 24 : chords[bar][idx] + 12;
            Pluck(l, b0 + e * 0.5f, note, 0.32f, e % 2 ? 0.3f : -0.3f, rng);
        }
        Bass(l, b0, 1.8f, bassNotes[bar], 0.28f);
        Bass(l, b0 + 2.f, 1.8f, bassNotes[bar], 0.24f);
        Kick(l, b0, 0.5f);
        Kick(l, b0 + 2.f, 0.4f);
        // The hats between the beats are louder than those on them, which gives the quiet loop its
        // sway.
        for (int e = 0; e < 8; ++e) Hat(l, b0 + e * 0.5f, e % 2 ? 0.09f : 0.05f, 0.03f, 0.4f, rng);
    }
    // Passed as two channels and with false as the last argument, like the fuse, because a fade at
    // the ends would break the loop.
    Finish(l.s, 0.8f, 2, false);
    return l.s;
}

// A driving loop for the levels: E minor, 128 beats a minute, four bars.
std::vector<float> MusicLevel(Rng& rng) {
    Loop l(128.f, 4);
    const int chords[4][3] = {{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}};
    const int roots[4] = {40, 36, 43, 38};
    for (int bar = 0; bar < 4; ++bar) {
        const float b0 = static_cast<float>(bar * 4);
        for (int beat = 0; beat < 4; ++beat) Kick(l, b0 + beat, 0.85f);
        Snare(l, b0 + 1.f, 0.5f, rng);
        Snare(l, b0 + 3.f, 0.5f, rng);
        // A pickup on the last sixteenth leads back to the start. Its tail crosses the 7.5 s end
        // and wraps into the first bar.
        if (bar == 3) Snare(l, b0 + 3.75f, 0.3f, rng);
        // Sixteenths, with the one halfway between two beats louder and longer, like a half-open
        // hat.
        for (int s = 0; s < 16; ++s)
            Hat(l, b0 + s * 0.25f, s % 4 == 2 ? 0.1f : 0.045f, s % 4 == 2 ? 0.06f : 0.02f,
                s % 2 ? 0.35f : -0.2f, rng);
        // Each note is 0.42 of a beat in a half-beat step, leaving a small gap; the last of the
        // bar jumps up an octave.
        for (int e = 0; e < 8; ++e)
            Bass(l, b0 + e * 0.5f, 0.42f, roots[bar] + (e == 7 ? 12 : 0), 0.32f);
        for (float at : {1.5f, 3.5f})
            for (int n = 0; n < 3; ++n)
                Stab(l, b0 + at, chords[bar][n] + 12, 0.09f, n == 1 ? 0.f : (n ? 0.3f : -0.3f));
        for (int n = 0; n < 3; ++n) Pad(l, b0, 4.f, chords[bar][n], 0.04f, 0.f);
    }
    Finish(l.s, 0.8f, 2, false);
    return l.s;
}

// ---------------------------------------------------------------- the table

// Sample frames of a buffer of `seconds` (as MakeMono makes it) and of a music loop (as
// Loop makes it): the table knows a preset's length without making it.
size_t FramesOf(float seconds) {
    // Cuts off the fraction where the loops round it; each has to agree with the code that makes
    // the buffer, or the table gives a wrong length.
    return static_cast<size_t>(seconds * kFs);
}
size_t LoopFramesOf(float bpm, int bars) {
    return static_cast<size_t>(std::lround(60.f / bpm * 4.f * static_cast<float>(bars) * kFs));
}

// Takes the buffer by value and hands it back, so that a table row can finish a sound in a single
// expression.
Mono Finished(Mono b, float peak) {
    Finish(b, peak);
    return b;
}

// Named here because a table row needs both its length and the whole recipe.
const Shot kOneShot{0.6f,  1.f,  0.004f, 2500.f, 0.9f,   7000.f, 900.f, 0.045f, 0.8f,
                    160.f, 55.f, 0.07f,  0.25f,  1200.f, 0.18f,  2.f,   0.12f,  0.18f};
const Shot kSniper{1.8f, 1.f,  0.005f, 2000.f, 1.f,   7000.f, 600.f, 0.07f, 1.f,
                   95.f, 32.f, 0.2f,   0.4f,   900.f, 0.55f,  2.6f,  0.28f, 0.3f};

// Every built-in sound: name, channels, length in frames, and how it is made (from a
// generator seeded with its name). A new sound is one more row.
const Preset kPresets[] = {
    {"gun_oneshot", 1, FramesOf(kOneShot.length),
     [](Rng& r) { return Finished(GunShot(kOneShot, r), 0.89f); }},
    {"gun_pistol", 1, FramesOf(kPistolSeconds), [](Rng& r) { return Finished(Pistol(r), 0.85f); }},
    {"gun_revolver", 1, FramesOf(kRevolverSeconds),
     [](Rng& r) { return Finished(Revolver(r), 0.92f); }},
    {"gun_shotgun", 1, FramesOf(kShotgunSeconds),
     [](Rng& r) { return Finished(Shotgun(r), 0.95f); }},
    {"gun_rifle", 1, FramesOf(kRifleSeconds), [](Rng& r) { return Finished(Rifle(r), 0.88f); }},
    {"gun_automatic", 1, FramesOf(kAutomaticSeconds),
     [](Rng& r) { return Finished(Automatic(r), 0.75f); }},
    {"gun_sniper", 1, FramesOf(kSniper.length),
     [](Rng& r) { return Finished(GunShot(kSniper, r), 0.95f); }},
    {"reload", 1, FramesOf(0.8f), [](Rng& r) { return Finished(Reload(r), 0.75f); }},
    {"empty_click", 1, FramesOf(0.15f), [](Rng& r) { return Finished(EmptyClick(r), 0.6f); }},
    {"explosion", 1, FramesOf(3.f), [](Rng& r) { return Finished(Explosion(r), 0.95f); }},
    {"glass_break", 1, FramesOf(1.4f), [](Rng& r) { return Finished(GlassBreak(r), 0.8f); }},
    {"hit", 1, FramesOf(kBlowSeconds), [](Rng& r) { return Finished(Hit(r), 0.8f); }},
    {"hit_body", 1, FramesOf(kBlowSeconds), [](Rng& r) { return Finished(HitBody(r), 0.7f); }},
    {"hit_head", 1, FramesOf(kHitHeadSeconds), [](Rng& r) { return Finished(HitHead(r), 0.7f); }},
    {"footstep", 1, FramesOf(0.3f), [](Rng& r) { return Finished(Footstep(r), 0.55f); }},
    {"ui_click", 1, FramesOf(0.1f), [](Rng& r) { return Finished(UiClick(r), 0.55f); }},
    {"scope_zoom", 1, FramesOf(0.6f), [](Rng& r) { return Finished(ScopeZoom(r), 0.6f); }},
    {"fuse", 1, FramesOf(1.5f),
     [](Rng& r) {
         // Fuse has already cut its 1.6 s working buffer to 1.5 s, the length given in the row.
         Mono b = Fuse(r);
         Finish(b, 0.5f, 1, false);  // a loop: no fade at the seam
         return b;
     }},
    {"coin", 1, FramesOf(0.45f), [](Rng& r) { return Finished(Coin(r), 0.6f); }},
    {"music_menu", 2, LoopFramesOf(96.f, 4), [](Rng& r) { return MusicMenu(r); }},
    {"music_level", 2, LoopFramesOf(128.f, 4), [](Rng& r) { return MusicLevel(r); }},
    // The chapters' pieces, one a chapter, in chapter order.
    {"music_dusty_creek", 2, kDustyCreek.Frames(), [](Rng&) { return MusicDustyCreek(); }},
    {"music_red_rock", 2, kRedRock.Frames(), [](Rng&) { return MusicRedRock(); }},
    {"music_silverlode", 2, kSilverlode.Frames(), [](Rng&) { return MusicSilverlode(); }},
    {"music_iron_horse", 2, kIronHorse.Frames(), [](Rng&) { return MusicIronHorse(); }},
    {"music_fort_redwater", 2, kFortRedwater.Frames(), [](Rng&) { return MusicFortRedwater(); }},
    {"music_sidewinder", 2, kSidewinder.Frames(), [](Rng&) { return MusicSidewinder(); }},
    {"music_frostbite", 2, kFrostbite.Frames(), [](Rng&) { return MusicFrostbite(); }},
    {"music_black_mesa", 2, kBlackMesa.Frames(), [](Rng&) { return MusicBlackMesa(); }},
    {"jingle_win", 2, PieceFramesOf(kJingleWinSeconds), [](Rng&) { return JingleWin(); }},
    {"jingle_fail", 2, PieceFramesOf(kJingleFailSeconds), [](Rng&) { return JingleFail(); }},
};

}  // namespace

// The list is built on the first call, in table order, and lives to the end of the program, so
// callers may keep the reference.
const std::vector<std::string>& PresetNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Preset& p : kPresets) out.emplace_back(p.name);
        return out;
    }();
    return names;
}

// A plain scan that returns a pointer into the static table, so it stays valid; if two rows shared
// a name, the first would win.
const Preset* FindPreset(std::string_view name) {
    for (const Preset& p : kPresets)
        if (p.name == name) return &p;
    return nullptr;
}

std::vector<float> Synthesize(const Preset& preset) {
    // A fresh generator for every call makes the result independent of what was made before, and
    // lets no two calls share state. The preset needs a maker: a default Preset has a null one.
    Rng rng(SeedOf(preset.name));
    return preset.make(rng);
}

}  // namespace platform::audio_synth

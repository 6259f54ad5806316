/*
 * Builds mono clips by mixing synthesised layers into a float buffer. A generator sizes a
 * zero-filled buffer, adds layers at start times given in seconds, and passes it to finish, which
 * fades, normalises and wraps it. Gains inside a generator are therefore relative to one another,
 * not output levels. Noise seeds come from the arguments or constants, and filters and phases are
 * locals, so no state passes from one call to the next. The helpers that add layers stop at the
 * end of the buffer and do not grow it, so its size must be set first.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::synth {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kFadeSeconds = 0.005f;  ///< every effect ends on silence over this
constexpr size_t kMaxPartials = 3;

using Samples = std::vector<float>;

// Rounds down to a whole frame and turns negative times into frame 0: 0.25 s gives 12000.
size_t frameOf(float seconds) {
    return size_t(std::max(seconds, 0.0f) * kRate);
}
float timeOf(size_t frame) {
    return float(frame) / kRate;
}

/// White noise in [-1, 1) from a 32-bit xorshift: the same seed gives the same stream.
class Noise {
public:
    // Shifts and xors of zero stay zero, so a zero seed would give endless silence; it is swapped
    // for a fixed non-zero one.
    explicit Noise(uint32_t seed) : s_(seed != 0 ? seed : 0x9e3779b9u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Reading the state as signed centres the noise on zero: 0xC0000000 is -1073741824, which
        // scales to -0.5.
        return float(int32_t(s_)) / 2147483648.0f;
    }

private:
    uint32_t s_;
};

/// One-pole low-pass filter.
class LowPass {
public:
    explicit LowPass(float hz) { set(hz); }
    // Turns the cutoff into the share of the gap to the input closed per frame: 1000 Hz gives
    // about 0.123. The 1 Hz floor keeps that share above zero, or the output would never move. The
    // filter state is kept, so the cutoff can change in mid-sound without a jump.
    void set(float hz) { a_ = 1.0f - std::exp(-kTwoPi * std::max(hz, 1.0f) / kRate); }
    // Subtracting this result from x leaves the highs, which is how the high-passed layers below
    // are made.
    float operator()(float x) { return z_ += a_ * (x - z_); }

private:
    float a_ = 1, z_ = 0;
};

/// Two-pole band-pass (peak gain 1) for formants and body resonances.
class BandPass {
public:
    // Coefficients are divided by a0 once here. The middle input coefficient of this filter is
    // zero and the last is -b0_, which is why only x and x2_ appear in the output sum. q must be
    // above zero; a larger q narrows the band.
    BandPass(float hz, float q) {
        const float w = kTwoPi * hz / kRate;
        const float alpha = std::sin(w) / (2 * q);
        const float a0 = 1 + alpha;
        b0_ = alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    float operator()(float x) {
        const float y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b0_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Scales to `peak`, fades the last few milliseconds out and wraps the clip.
std::shared_ptr<AudioClip> finish(std::string clipName, Samples s, float peak = kPeak,
                                  bool fade = true) {
    // The fade runs before the peak is measured, so the scaled clip still reaches `peak` when its
    // loudest sample lies in the tail. Looping clips turn it off, as it would leave a dip at the
    // seam.
    if (fade) {
        const size_t n = std::min(s.size(), frameOf(kFadeSeconds));
        // Counts back from the end: the last sample is multiplied by 0, and with n = 240 the one
        // 120 frames earlier by 0.5. An empty buffer gives n = 0 and skips the loop.
        for (size_t i = 0; i < n; ++i)
            s[s.size() - 1 - i] *= float(i) / float(n);
    }
    float top = 0;
    for (float x : s)
        top = std::max(top, std::fabs(x));
    // A silent or empty buffer is left as it is, which avoids dividing by zero.
    if (top > 0)
        for (float& x : s)
            x *= peak / top;
    return std::make_shared<AudioClip>(std::move(clipName), 1, kRate, std::move(s));
}

/// Adds a noise burst at `at` s: `cutoff` Hz low-pass, exponential decay of `decay` s.
void burst(Samples& s, float at, float gain, float cutoff, float decay, uint32_t seed) {
    Noise noise(seed);
    LowPass lp(cutoff);
    for (size_t i = frameOf(at); i < s.size(); ++i) {
        const float t = timeOf(i) - at;
        // After eight decay times the envelope is down to about 0.0003, so the rest of the buffer
        // is skipped.
        if (t > decay * 8) break;
        s[i] += lp(noise.next()) * gain * std::exp(-t / decay);
    }
}

/// Adds decaying sine partials (a struck body) at `at` s.
void ring(Samples& s, float at, const std::array<float, kMaxPartials>& hz, float decay,
          float gain) {
    for (size_t i = frameOf(at); i < s.size(); ++i) {
        const float t = timeOf(i) - at;
        if (t > decay * 8) break;
        float x = 0;
        // Partial p is weighted 1/(p + 1), so the order of the frequencies sets their loudness:
        // {520, 1340, 2710} sound at 1, 1/2 and 1/3. A zero entry is skipped.
        for (size_t p = 0; p < kMaxPartials; ++p)
            if (hz[p] > 0) x += std::sin(kTwoPi * hz[p] * t) / float(p + 1);
        s[i] += x * gain * std::exp(-t / decay);
    }
}

/// Adds band-limited noise between `from` and `to` s under a sine-squared swell (a slide, a
/// swing, a launch).
void swell(Samples& s, float from, float to, float gain, float low, float high, uint32_t seed) {
    Noise noise(seed);
    // The band is what passes the low-pass at `high` minus what passes the one at `low`.
    LowPass a(high), b(low);
    const size_t end = std::min(s.size(), frameOf(to));
    for (size_t i = frameOf(from); i < end; ++i) {
        // Runs from 0 to 1 across the swell. If `to` is not after `from` the loop has no frames,
        // so the division is not reached with a zero length.
        const float u = (timeOf(i) - from) / (to - from);
        const float e = std::sin(3.1415927f * u);
        const float x = a(noise.next());
        s[i] += (x - b(x)) * gain * e * e;
    }
}

/// A thump: a sine whose pitch falls from 2.5x to 1x `hz` within ~20 ms.
void thump(Samples& s, float at, float hz, float decay, float gain) {
    float phase = 0;
    for (size_t i = frameOf(at); i < s.size(); ++i) {
        const float t = timeOf(i) - at;
        if (t > decay * 8) break;
        // The phase is summed frame by frame because the pitch changes; multiplying the current
        // pitch by t would bend the sweep. With hz = 120 it starts at 300 Hz.
        phase += kTwoPi * hz * (1 + 1.5f * std::exp(-t / 0.02f)) / kRate;
        s[i] += std::sin(phase) * gain * std::exp(-t / decay);
    }
}

// One row of the shot table. When swellSeconds is above 0 the crack, body and tail fields are
// ignored, so the melee row can leave them at 0; in a report row a zero bodyDecay or tailDecay
// would be a divisor.
struct ShotRecipe {
    Weapon weapon;
    std::string_view name;
    float seconds;
    float crack;      ///< gain of the supersonic crack (high-passed noise, 4 ms decay)
    float bodyHz;     ///< low-pass of the blast body
    float bodyDecay;  ///< s
    float thumpHz;
    float thumpGain;
    float tailDecay;  ///< s; the echo from the surroundings
    float tailGain;
    float swellSeconds;  ///< > 0: a whoosh of this length instead of a report
};

// Rows are found by their weapon field, not by position, but the first one is also what shot()
// uses for a value not listed.
constexpr std::array<ShotRecipe, 8> kShots{{
    {Weapon::Pistol, "pistol", 0.45f, 0.6f, 3000, 0.035f, 160, 0.5f, 0.12f, 0.15f, 0},
    {Weapon::Rifle, "rifle", 0.6f, 0.8f, 3800, 0.05f, 120, 0.6f, 0.18f, 0.25f, 0},
    {Weapon::Shotgun, "shotgun", 0.8f, 0.4f, 1600, 0.09f, 85, 0.9f, 0.25f, 0.3f, 0},
    {Weapon::Sniper, "sniper", 1.4f, 1.0f, 4200, 0.06f, 95, 0.7f, 0.45f, 0.35f, 0},
    {Weapon::MachineGun, "machinegun", 0.3f, 0.7f, 3400, 0.03f, 110, 0.5f, 0.07f, 0.12f, 0},
    {Weapon::Rocket, "rocket", 1.6f, 0.1f, 900, 0.05f, 70, 0.8f, 0.3f, 0.1f, 1.5f},
    {Weapon::GrenadeLauncher, "grenadelauncher", 0.5f, 0.1f, 900, 0.04f, 120, 1.0f, 0.1f, 0.1f, 0},
    {Weapon::Melee, "melee", 0.35f, 0, 0, 0, 0, 0, 0, 0, 0.3f},
}};

// One row of the footstep table. body[0] switches the ringing on, so a surface that rings needs
// its first partial non-zero; with it at 0 the other partials and bodyDecay have no effect.
struct StepRecipe {
    Surface surface;
    std::string_view name;
    float cutoff;                          ///< Hz, low-pass of the impact
    float decay;                           ///< s
    std::array<float, kMaxPartials> body;  ///< Hz of the ringing partials, 0: none
    float bodyDecay;
    float rustle;   ///< gain of sparse crackle (grass, gravel)
    float bubbles;  ///< gain of rising bubbles (water)
};

constexpr std::array<StepRecipe, 6> kSteps{{
    {Surface::Concrete, "concrete", 2600, 0.018f, {0, 0, 0}, 0, 0, 0},
    {Surface::Dirt, "dirt", 700, 0.035f, {0, 0, 0}, 0, 0.15f, 0},
    {Surface::Grass, "grass", 4500, 0.03f, {0, 0, 0}, 0, 0.5f, 0},
    {Surface::Metal, "metal", 3000, 0.01f, {520, 1340, 2710}, 0.1f, 0, 0},
    {Surface::Wood, "wood", 1200, 0.02f, {190, 460, 0}, 0.045f, 0, 0},
    {Surface::Water, "water", 1800, 0.07f, {0, 0, 0}, 0, 0, 0.5f},
}};

// Returns a reference into the table, so the table must outlive the result. A key without a row
// yields the first row.
template <class Table, class Key>
const auto& pick(const Table& table, Key key) {
    for (const auto& row : table)
        if (row.surface == key) return row;
    return table.front();
}

}  // namespace

// The view points at a literal held by the constant table, so it stays valid for the whole run.
std::string_view name(Weapon weapon) {
    for (const auto& r : kShots)
        if (r.weapon == weapon) return r.name;
    return "unknown";
}

// A value without a row gives "concrete", the first row, where the other two overloads give
// "unknown".
std::string_view name(Surface surface) {
    return pick(kSteps, surface).name;
}

std::string_view name(Reload reload) {
    switch (reload) {
        case Reload::MagazineOut:
            return "magazineout";
        case Reload::MagazineIn:
            return "magazinein";
        case Reload::Bolt:
            return "bolt";
        case Reload::ShellInsert:
            return "shellinsert";
    }
    return "unknown";
}

std::shared_ptr<AudioClip> shot(Weapon weapon) {
    const ShotRecipe* r = &kShots.front();
    for (const auto& row : kShots)
        if (row.weapon == weapon) r = &row;
    Samples s(frameOf(r->seconds));
    // Uses the row's weapon rather than the argument, so an unlisted value reproduces the pistol
    // clip exactly. Pistol gives 81, Rifle 8000.
    const auto seed = uint32_t(0x51u + unsigned(r->weapon) * 7919u);
    if (r->swellSeconds > 0) {
        // Launches and swings: a whoosh, a rocket with its ignition thump.
        swell(s, 0, r->swellSeconds, 1.0f, r->weapon == Weapon::Melee ? 500 : 150,
              r->weapon == Weapon::Melee ? 3000 : 1500, seed);
        // The melee row has no thump gain and stays a pure whoosh.
        if (r->thumpGain > 0) thump(s, 0, r->thumpHz, 0.08f, r->thumpGain);
    } else {
        // One noise stream feeds all three filters, so crack, body and echo are shaped from the
        // same samples and fuse into one sound.
        Noise noise(seed);
        LowPass crackLp(6000), bodyLp(r->bodyHz), tailLp(r->bodyHz * 0.4f);
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = timeOf(i);
            const float w = noise.next();
            const float crack = (w - crackLp(w)) * r->crack * std::exp(-t / 0.004f);
            const float body = bodyLp(w) * std::exp(-t / r->bodyDecay);
            const float echo = tailLp(w);  // filtered every frame, heard after 20 ms
            // The decay is counted from the shot, not from the 20 ms onset, so the pistol's echo
            // enters already down to about 0.85 of its gain.
            const float tail = t > 0.02f ? echo * r->tailGain * std::exp(-t / r->tailDecay) : 0;
            s[i] = crack + body * 2 + tail * 2;
        }
        // Must follow the loop, which assigns s[i] and would erase anything mixed in earlier.
        thump(s, 0, r->thumpHz, r->bodyDecay * 1.5f, r->thumpGain);
    }
    return finish("synth/shot/" + std::string(r->name), std::move(s));
}

std::shared_ptr<AudioClip> footstep(Surface surface, int variant) {
    const StepRecipe& r = pick(kSteps, surface);
    // The unsigned cast makes negative variants valid: -1 becomes 15. Variants 16 apart give the
    // same clip and name.
    const auto v = unsigned(variant) % 16u;
    // The factor runs through 0.92, 0.96, 1.00, 1.04 and 1.08, and scales the impact cutoff and
    // the ringing partials.
    const float shade = 1.0f + 0.04f * float(v % 5) - 0.08f;  // takes differ by a few percent
    Samples s(frameOf(surface == Surface::Metal || surface == Surface::Water ? 0.4f : 0.25f));
    const auto seed = uint32_t(0x5eu + unsigned(surface) * 104729u + v * 613u);
    // The toe lands 35, 39 or 43 ms after the heel. This cycle of three against the five shades
    // means a pairing first repeats after 15 takes.
    const float toe = 0.035f + 0.004f * float(v % 3);
    burst(s, 0, 1.0f, r.cutoff * shade, r.decay, seed);
    burst(s, toe, 0.6f, r.cutoff * shade * 1.2f, r.decay * 0.8f, seed + 1);
    if (r.body[0] > 0) {
        std::array<float, kMaxPartials> hz{};
        for (size_t p = 0; p < kMaxPartials; ++p)
            hz[p] = r.body[p] * shade;
        ring(s, 0, hz, r.bodyDecay, 0.25f);
        ring(s, toe, hz, r.bodyDecay * 0.7f, 0.15f);
    }
    if (r.rustle > 0) {
        Noise n(seed + 2);
        // About 0.75 % of the draws exceed 0.985, so the 7200 frames yield some 54 crackles.
        // Adding i to the seed gives each crackle its own grain.
        for (size_t i = 0; i < frameOf(0.15f) && i < s.size(); ++i)
            if (n.next() > 0.985f)
                burst(s, timeOf(i), r.rustle * 0.5f, 6000, 0.002f, seed + 3 + uint32_t(i));
    }
    if (r.bubbles > 0) {
        // A few short rising sines after the splash.
        for (int b = 0; b < 4; ++b) {
            // Bubbles start at 50, 95, 140 and 185 ms, and 10 ms later in odd takes.
            const float at = 0.05f + 0.045f * float(b) + 0.01f * float(v % 2);
            // Stepping by 3 modulo 5 makes the pitches hop instead of climb: take 0 plays 500,
            // 1040, 680 and 1220 Hz.
            const float hz = 500.0f + 180.0f * float((b * 3 + int(v)) % 5);
            float phase = 0;
            for (size_t i = frameOf(at); i < s.size() && i < frameOf(at + 0.04f); ++i) {
                const float t = timeOf(i) - at;
                // Each bubble rises by about a third over its 40 ms, as the factor goes from 1 to
                // 1.32.
                phase += kTwoPi * hz * (1 + 8 * t) / kRate;
                s[i] += std::sin(phase) * r.bubbles * 0.3f * std::exp(-t / 0.012f);
            }
        }
    }
    return finish("synth/step/" + std::string(r.name) + "/" + std::to_string(v), std::move(s));
}

// Both layers are cut off by 32 ms, before the closing fade begins at 45 ms.
std::shared_ptr<AudioClip> click() {
    Samples s(frameOf(0.05f));
    burst(s, 0, 1.0f, 8000, 0.0015f, 0xc11c);
    ring(s, 0, {3200, 5100, 0}, 0.004f, 0.6f);
    return finish("synth/click", std::move(s));
}

std::shared_ptr<AudioClip> reload(Reload part) {
    // Starts empty, and each case sets the length before adding layers. A value outside the enum
    // reaches finish with no samples and the name "unknown".
    Samples s;
    switch (part) {
        // A latch click comes first, then the slide from 50 ms on.
        case Reload::MagazineOut:
            s.resize(frameOf(0.45f));
            burst(s, 0, 0.8f, 6000, 0.003f, 0x4e1);
            ring(s, 0, {2400, 3900, 0}, 0.012f, 0.5f);
            swell(s, 0.05f, 0.3f, 0.3f, 800, 5000, 0x4e2);
            break;
        // The reverse order: the slide ends at 0.12 s, exactly where the impact and its ring
        // begin.
        case Reload::MagazineIn:
            s.resize(frameOf(0.35f));
            swell(s, 0, 0.12f, 0.3f, 800, 5000, 0x4e3);
            burst(s, 0.12f, 1.0f, 4000, 0.006f, 0x4e4);
            ring(s, 0.12f, {1800, 900, 3300}, 0.03f, 0.6f);
            break;
        // Two strokes 0.3 s apart with a slide between them; the second ring is slightly lower and
        // longer.
        case Reload::Bolt:
            s.resize(frameOf(0.6f));
            burst(s, 0, 1.0f, 5000, 0.004f, 0x4e5);
            ring(s, 0, {1500, 2700, 0}, 0.02f, 0.5f);
            swell(s, 0.05f, 0.25f, 0.35f, 1000, 6000, 0x4e6);
            burst(s, 0.3f, 1.0f, 5000, 0.005f, 0x4e7);
            ring(s, 0.3f, {1300, 2500, 0}, 0.025f, 0.6f);
            break;
        case Reload::ShellInsert:
            s.resize(frameOf(0.25f));
            burst(s, 0, 0.9f, 2500, 0.006f, 0x4e8);
            ring(s, 0, {700, 1650, 0}, 0.02f, 0.5f);
            burst(s, 0.06f, 0.5f, 7000, 0.002f, 0x4e9);
            break;
    }
    return finish("synth/reload/" + std::string(name(part)), std::move(s));
}

std::shared_ptr<AudioClip> explosion(int variant) {
    const auto v = unsigned(variant) % 16u;
    Samples s(frameOf(3.0f));
    Noise noise(0xb00du + v * 7u);
    LowPass blast(4000), rumble(120);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        // The blast darkens as it dies away; the rumble outlasts it.
        blast.set(300 + (3700 + 300 * float(v % 4)) * std::exp(-t / 0.35f));
        const float w = noise.next();
        // A 4 ms ramp from zero, which avoids a click at the first frame.
        const float attack = std::min(t / 0.004f, 1.0f);
        s[i] =
            attack * (blast(w) * 1.5f * std::exp(-t / 0.5f) + rumble(w) * 6 * std::exp(-t / 0.7f));
    }
    // Added last because the loop above assigns its samples.
    thump(s, 0, 45, 0.35f, 0.8f);
    return finish("synth/explosion/" + std::to_string(v), std::move(s));
}

std::shared_ptr<AudioClip> bark(float pitch) {
    // Infinity is replaced by 1 as well as NaN; finite values are clamped.
    pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.5f, 2.0f) : 1.0f;
    Samples s(frameOf(0.55f));
    // Shared by both barks, so the second continues the stream and its breath differs from the
    // first.
    Noise noise(0xd09);
    for (int b = 0; b < 2; ++b) {
        const float at = 0.27f * float(b);
        const float f0 = (b == 0 ? 520.0f : 470.0f) * pitch;
        BandPass f1(900 * pitch, 4), f2(1900 * pitch, 6);
        LowPass breath(3000);
        float phase = 0;
        for (size_t i = frameOf(at); i < s.size() && i < frameOf(at + 0.22f); ++i) {
            const float t = timeOf(i) - at;
            // Up quickly, then down: the "w-oof" contour.
            const float hz = f0 * (t < 0.03f ? 0.85f + 5 * t : 1.0f - 1.2f * (t - 0.03f));
            // Phase is counted in cycles here, not radians; wrapping it to [0, 1) lets it map
            // straight onto a sawtooth.
            phase += hz / kRate;
            phase -= std::floor(phase);
            const float saw = 2 * phase - 1;
            const float env = std::min(t / 0.008f, 1.0f) * std::exp(-t / 0.06f);
            const float src = saw + 0.3f * breath(noise.next());
            s[i] += (f1(src) * 1.2f + f2(src) * 0.8f) * env;
        }
    }
    return finish("synth/bark", std::move(s));
}

std::shared_ptr<AudioClip> alarm() {
    // Each half-second tone holds a whole number of cycles, so every segment starts and ends
    // at phase 0 and the clip loops without a seam.
    constexpr std::array<float, 2> kTones{880, 660};  // Hz
    constexpr float kSegment = 0.5f;                  // s
    Samples s(frameOf(kAlarmSeconds));
    for (size_t i = 0; i < s.size(); ++i) {
        // The two seconds hold four segments, 880, 660, 880 and 660 Hz, of 440 or 330 whole cycles
        // each. Changing a tone or kSegment must keep that product whole.
        const auto seg = size_t(timeOf(i) / kSegment);
        const float t = timeOf(i) - float(seg) * kSegment;
        const float hz = kTones[seg % kTones.size()];
        float x = 0;
        // Odd harmonics at 1/h are the first terms of a square wave, which gives the siren its
        // hard edge.
        for (int h = 1; h <= 5; h += 2)
            x += std::sin(kTwoPi * hz * float(h) * t) / float(h);
        s[i] = x;
    }
    return finish("synth/alarm", std::move(s), kPeak, false);
}

std::shared_ptr<AudioClip> voiceCue(int cue) {
    struct Vowel {
        float f1, f2;  ///< formants, Hz
    };
    constexpr Vowel kA{730, 1090}, kE{530, 1840}, kI{270, 2290}, kO{570, 840}, kU{300, 870};
    struct Syllable {
        Vowel vowel;
        float seconds;
        float startHz, endHz;  ///< pitch contour
    };
    // Only the first `count` syllables are filled; the rest are zero and must not be played, since
    // seconds is a divisor below.
    struct Cue {
        int count;
        std::array<Syllable, 4> syllables;
    };
    // Shouts shaped like "go go", "get down", "move", "fire", "yes sir", "attack",
    // "over there", "affirmative".
    static const std::array<Cue, kVoiceCueCount> kCues{{
        {2, {{{kO, 0.14f, 190, 170}, {kO, 0.2f, 200, 150}}}},
        {2, {{{kE, 0.12f, 180, 190}, {kA, 0.25f, 210, 140}}}},
        {1, {{{kU, 0.3f, 170, 140}}}},
        {2, {{{kA, 0.18f, 200, 215}, {kI, 0.18f, 190, 150}}}},
        {2, {{{kE, 0.15f, 160, 175}, {kE, 0.22f, 170, 135}}}},
        {2, {{{kA, 0.1f, 170, 175}, {kA, 0.25f, 215, 150}}}},
        {3, {{{kO, 0.12f, 170, 180}, {kE, 0.1f, 175, 170}, {kE, 0.24f, 200, 140}}}},
        {4,
         {{{kA, 0.1f, 175, 180},
           {kI, 0.1f, 205, 200},
           {kA, 0.12f, 180, 170},
           {kI, 0.2f, 170, 130}}}},
    }};
    // C++ keeps the sign in %, so the second step lifts negative cues: -1 becomes 7.
    const auto index = size_t(((cue % kVoiceCueCount) + kVoiceCueCount) % kVoiceCueCount);
    const Cue& c = kCues[index];
    constexpr float kGap = 0.04f;  // s between syllables
    // Covers the 10 ms lead-in and a short rest at the end: cue 0 lasts 0.47 s and its last
    // syllable stops at 0.39 s.
    float total = 0.05f;
    for (int k = 0; k < c.count; ++k)
        total += c.syllables[size_t(k)].seconds + kGap;
    Samples s(frameOf(total));
    Noise noise(0x70ce + uint32_t(index));
    float at = 0.01f;
    for (int k = 0; k < c.count; ++k) {
        const Syllable& y = c.syllables[size_t(k)];
        // New filters and a new phase per syllable, so no resonance of one vowel carries into the
        // next.
        BandPass f1(y.vowel.f1, 5), f2(y.vowel.f2, 8);
        LowPass breath(4000);
        // Four seeds are set aside per cue, matching the four syllable slots, so no two consonants
        // share one.
        burst(s, at, 0.25f, 5000, 0.008f, 0x70c0 + uint32_t(index * 4 + size_t(k)));  // consonant
        float phase = 0;
        const size_t end = std::min(s.size(), frameOf(at + y.seconds));
        for (size_t i = frameOf(at); i < end; ++i) {
            const float u = (timeOf(i) - at) / y.seconds;
            phase += (y.startHz + (y.endHz - y.startHz) * u) / kRate;
            phase -= std::floor(phase);
            const float src = (2 * phase - 1) + 0.1f * breath(noise.next());
            // Rises over the first twelfth of the syllable and falls over the last sixth, so it
            // reaches zero whatever its length.
            const float env = std::min(u * 12, 1.0f) * std::min((1 - u) * 6, 1.0f);
            s[i] += (f1(src) + 0.6f * f2(src)) * env;
        }
        at += y.seconds + kGap;
    }
    return finish("synth/voice/" + std::to_string(index), std::move(s));
}

std::shared_ptr<AudioClip> chime(int variant) {
    // Steps through 660, 990, 1485 and 2227.5 Hz, then starts again; negative variants wrap too.
    const float base = 660.0f * std::pow(1.5f, float(unsigned(variant) % 4u));
    Samples s(frameOf(0.6f));
    // Three notes 80 ms apart at 1, 1.26 and 1.5 times the base, a major chord played upwards. The
    // first note's upper partials sit slightly off 2 and 3, for a bell-like colour.
    ring(s, 0, {base, base * 2.01f, base * 3.02f}, 0.12f, 0.6f);
    ring(s, 0.08f, {base * 1.26f, base * 2.52f, 0}, 0.12f, 0.5f);
    ring(s, 0.16f, {base * 1.5f, base * 3.0f, 0}, 0.15f, 0.5f);
    return finish("synth/chime/" + std::to_string(unsigned(variant) % 4u), std::move(s));
}

std::shared_ptr<AudioClip> musicLoop() {
    constexpr float kBeat = 0.5f;  // s, 120 beats a minute
    // Am, F, C, G; one chord a bar of four beats. Roots in Hz (A2, F2, C3, G2).
    constexpr std::array<float, 4> kRoots{110.0f, 87.31f, 130.81f, 98.0f};
    constexpr std::array<std::array<float, 3>, 4> kChords{{{220.0f, 261.63f, 329.63f},
                                                           {174.61f, 220.0f, 261.63f},
                                                           {261.63f, 329.63f, 392.0f},
                                                           {196.0f, 246.94f, 293.66f}}};
    const size_t n = frameOf(kMusicSeconds);
    Samples s(n);
    // Everything is written modulo the loop length: tails that run past the end come back at
    // the start, so the loop has no seam.
    auto add = [&](size_t i, float x) { s[i % n] += x; };
    for (int bar = 0; bar < 4; ++bar) {
        const float barAt = float(bar) * 4 * kBeat;
        // Pad: the chord, swelling in and out over the bar.
        for (size_t i = 0; i < frameOf(4 * kBeat); ++i) {
            const float t = timeOf(i);
            // Zero at both bar lines, which hides the change of chord and the restart of the sine
            // phases.
            const float e = std::sin(3.1415927f * t / (4 * kBeat));
            float x = 0;
            for (float hz : kChords[size_t(bar)])
                x += std::sin(kTwoPi * hz * t);
            add(frameOf(barAt) + i, 0.05f * x * e);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float at = barAt + float(eighth) * kBeat / 2;
            // Bass: the root, an octave up on every third eighth.
            const float hz = kRoots[size_t(bar)] * (eighth % 3 == 2 ? 2.0f : 1.0f);
            LowPass lp(900);
            float phase = 0;
            for (size_t i = 0; i < frameOf(kBeat / 2); ++i) {
                const float t = timeOf(i);
                phase += hz / kRate;
                phase -= std::floor(phase);
                add(frameOf(at) + i, 0.35f * lp(2 * phase - 1) * std::exp(-t / 0.12f));
            }
            // Hats on the off-beats.
            if (eighth % 2 == 1) {
                // bar * 8 + eighth is unique in the loop, so each hat has its own grain.
                Noise noise(0x4a7u + uint32_t(bar * 8 + eighth));
                LowPass lp(7000);
                for (size_t i = 0; i < frameOf(0.08f); ++i) {
                    const float w = noise.next();
                    add(frameOf(at) + i, 0.12f * (w - lp(w)) * std::exp(-timeOf(i) / 0.015f));
                }
            }
        }
        // Kick on every beat.
        for (int beat = 0; beat < 4; ++beat) {
            const size_t at = frameOf(barAt + float(beat) * kBeat);
            float phase = 0;
            for (size_t i = 0; i < frameOf(0.4f); ++i) {
                const float t = timeOf(i);
                // Drops from 165 Hz towards 55 Hz; the phase restarts at 0 for each beat, so each
                // kick begins at zero.
                phase += kTwoPi * 55 * (1 + 2 * std::exp(-t / 0.03f)) / kRate;
                add(at + i, 0.6f * std::sin(phase) * std::exp(-t / 0.09f));
            }
        }
    }
    // No fade, as the end has to run on into the start.
    return finish("synth/music", std::move(s), kMusicPeak, false);
}

}  // namespace engine::synth

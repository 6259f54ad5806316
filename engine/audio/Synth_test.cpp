/*
 * Checks the generators through the public interface. One table lists the effects with a factory,
 * duration bounds and a loop flag; the first test builds each entry twice and applies the same
 * checks to it. The second compares chosen pairs of clips to see that kinds and variants differ
 * and that out-of-range arguments wrap or fall back.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// `make` is called afresh for each clip, so determinism can be tested. `loops` swaps the
// silent-ending check for the seam check.
struct Effect {
    std::string what;
    std::function<std::shared_ptr<AudioClip>()> make;
    float minSeconds, maxSeconds;
    bool loops = false;
};

// The lambdas capture loop variables by value because they run after the loops have ended. A new
// enumerator must be added to these lists by hand to be covered.
std::vector<Effect> everyEffect() {
    using namespace synth;
    std::vector<Effect> all;
    for (Weapon w : {Weapon::Pistol, Weapon::Rifle, Weapon::Shotgun, Weapon::Sniper,
                     Weapon::MachineGun, Weapon::Rocket, Weapon::GrenadeLauncher, Weapon::Melee})
        all.push_back({"shot " + std::string(name(w)), [w] { return shot(w); }, 0.2f, 2});
    for (Surface s : {Surface::Concrete, Surface::Dirt, Surface::Grass, Surface::Metal,
                      Surface::Wood, Surface::Water})
        for (int v : {0, 1})
            all.push_back(
                {"step " + std::string(name(s)), [s, v] { return footstep(s, v); }, 0.1f, 0.5f});
    for (Reload r : {Reload::MagazineOut, Reload::MagazineIn, Reload::Bolt, Reload::ShellInsert})
        all.push_back({"reload " + std::string(name(r)), [r] { return reload(r); }, 0.1f, 1});
    for (int c = 0; c < kVoiceCueCount; ++c)
        all.push_back({"voice " + std::to_string(c), [c] { return voiceCue(c); }, 0.2f, 1});
    all.push_back({"click", [] { return click(); }, 0.01f, 0.1f});
    all.push_back({"explosion", [] { return explosion(); }, 2, 4});
    all.push_back({"bark", [] { return bark(); }, 0.3f, 1});
    all.push_back({"small bark", [] { return bark(1.5f); }, 0.3f, 1});
    all.push_back({"chime", [] { return chime(1); }, 0.3f, 1});
    // Equal bounds pin the length to the constant, within the test's tolerance of 0.1 ms.
    all.push_back({"alarm", [] { return alarm(); }, kAlarmSeconds, kAlarmSeconds, true});
    all.push_back({"music", [] { return musicLoop(); }, kMusicSeconds, kMusicSeconds, true});
    return all;
}

TEST(Synth, EveryEffectIsDeterministicAndPlausible) {
    for (const Effect& e : everyEffect()) {
        SCOPED_TRACE(e.what);
        auto a = e.make();
        auto b = e.make();
        // Fatal, unlike the other checks, because the lines below dereference both clips.
        ASSERT_TRUE(a && b);
        // Exact float equality; a NaN sample would fail here too, as it is unequal to itself.
        EXPECT_EQ(a->data(), b->data()) << "same call, same samples";
        EXPECT_EQ(a->channels(), 1);
        EXPECT_EQ(a->frequency(), synth::kRate);
        EXPECT_GE(a->length(), e.minSeconds - 1e-4f);
        EXPECT_LE(a->length(), e.maxSeconds + 1e-4f);
        // Chosen by the entry's text, so renaming the "music" row would change the expected peak.
        const float peak = e.what == "music" ? synth::kMusicPeak : synth::kPeak;
        EXPECT_NEAR(a->peak(), peak, 1e-4f);
        // Some energy, not just one spike.
        double energy = 0;
        for (float x : a->data())
            energy += double(x) * x;
        // Root mean square over the clip. One sample of 0.9 in a second of silence gives about
        // 0.004 and fails.
        EXPECT_GT(std::sqrt(energy / double(a->samples())), 0.01);
        const std::vector<float>& d = a->data();
        if (e.loops) {
            float maxStep = 0;
            for (size_t i = 1; i < d.size(); ++i)
                maxStep = std::max(maxStep, std::fabs(d[i] - d[i - 1]));
            // The step from the last sample back to the first may be no larger than the largest
            // step inside the clip, so the limit adapts to each waveform.
            EXPECT_LE(std::fabs(d.front() - d.back()), maxStep) << "no jump at the loop seam";
        } else {
            EXPECT_LT(std::fabs(d.back()), 1e-3f) << "ends on silence";
        }
    }
}

TEST(Synth, VariantsAndKindsSoundDifferent) {
    using namespace synth;
    EXPECT_NE(shot(Weapon::Pistol)->data(), shot(Weapon::Rifle)->data());
    EXPECT_NE(footstep(Surface::Wood, 0)->data(), footstep(Surface::Wood, 1)->data());
    EXPECT_NE(footstep(Surface::Wood)->data(), footstep(Surface::Metal)->data());
    EXPECT_NE(voiceCue(0)->data(), voiceCue(1)->data());
    // Cue 10 must equal cue 2, and below -1 must equal 7.
    EXPECT_EQ(voiceCue(kVoiceCueCount + 2)->data(), voiceCue(2)->data()) << "cues wrap";
    EXPECT_EQ(voiceCue(-1)->data(), voiceCue(kVoiceCueCount - 1)->data());
    // With whole sample counts this means the higher bark is not longer.
    EXPECT_LT(bark(1.5f)->samples(), bark(1.0f)->samples() + 1);
    EXPECT_NE(bark(1.5f)->data(), bark(1.0f)->data());
    EXPECT_EQ(bark(NAN)->data(), bark(1.0f)->data()) << "a bad pitch falls back to 1";
}

}  // namespace
}  // namespace engine

/*
 * Checks the mixer by rendering into plain buffers and reading the samples back, with no device
 * and no second thread: the test body hands voices over, renders and collects in turn. Constant
 * clips show when a voice sounds and for how long, ramp clips show which clip frame was read.
 * Voice settings changed between two renders are heard in the next one, so block sizes and their
 * order are part of the expected values. The last test runs two mixers in step instead and
 * compares the state of their voices.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr int kRate = 48000;

// A mono clip with one value throughout. Interpolating between equal samples gives that value
// again, so pitch and clip rate change how long it sounds, not how loud.
std::shared_ptr<const AudioClip> constant(float value, int frames, int rate = kRate) {
    return std::make_shared<AudioClip>("dc", 1, rate, std::vector<float>(size_t(frames), value));
}

/// Sample i holds i / 1000, so the output shows which clip frame was read.
std::shared_ptr<const AudioClip> ramp(int frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[size_t(i)] = float(i) / 1000.0f;
    return std::make_shared<AudioClip>("ramp", 1, kRate, std::move(s));
}

// GoogleTest builds a new fixture for each test, so `mixer` begins with its clock at 0 and no
// voices. The scheduling and pitch tests build a further Mixer per case, because clock and voices
// would carry over from one case to the next.
struct MixerTest : ::testing::Test {
    Mixer mixer{kRate};

    // The gains are set before the hand-over, because a new voice starts at the gain it has while
    // a later change glides. The returned pointer lets a test steer the voice between renders.
    std::shared_ptr<Voice> start(std::shared_ptr<const AudioClip> clip, float gain = 1) {
        auto v = std::make_shared<Voice>(std::move(clip));
        v->setGains(gain, gain);
        EXPECT_TRUE(mixer.start(v));
        return v;
    }
    /// Renders `frames` frames and returns the left channel.
    std::vector<float> left(int frames) {
        std::vector<float> out(size_t(frames) * Mixer::kChannels);
        mixer.render(out.data(), frames);
        std::vector<float> l(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            l[size_t(i)] = out[size_t(i) * 2];
        return l;
    }
    // Index of the first non-zero sample, or -1 for silence. The comparison with zero is exact, so
    // a ramp() clip would be found one frame late: its frame 0 holds 0.
    static int firstSound(const std::vector<float>& s) {
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] != 0) return int(i);
        return -1;
    }
    // Counts non-zero samples wherever they lie, so it tells how long something sounded but not
    // whether there were gaps.
    static int soundingFrames(const std::vector<float>& s) {
        int n = 0;
        for (float x : s)
            n += x != 0;
        return n;
    }
};

// The stereo clip's four floats are two frames of left 0.1 and right -0.2. With gains 1 and 0.5 it
// adds 0.1 on the left and -0.1 on the right to the mono voices' 0.25 + 0.125, giving 0.475 and
// 0.275. Swapped or blended sides would miss both values.
TEST_F(MixerTest, OverlappingVoicesSumAndStereoClipsKeepTheirSides) {
    start(constant(0.25f, 1000));
    start(constant(0.25f, 1000), 0.5f);
    auto stereo =
        std::make_shared<AudioClip>("lr", 2, kRate, std::vector<float>{0.1f, -0.2f, 0.1f, -0.2f});
    auto v = std::make_shared<Voice>(stereo);
    v->setGains(1, 0.5f);
    ASSERT_TRUE(mixer.start(v));
    std::vector<float> out(16 * Mixer::kChannels);
    mixer.render(out.data(), 16);
    EXPECT_NEAR(out[0], 0.25f + 0.125f + 0.1f, 1e-6);
    EXPECT_NEAR(out[1], 0.25f + 0.125f - 0.1f, 1e-6);
    EXPECT_NEAR(out[8 * 2], 0.375f, 1e-6) << "the stereo clip has ended";
}

TEST_F(MixerTest, ScheduledStartLandsOnItsFrame) {
    constexpr int kBlock = 512;
    // 511 and 512 lie on either side of a block boundary and 2047 is the last frame of the fourth
    // block. Five blocks of 512 make 2560 frames, enough to reach every case.
    for (int64_t at : {0, 1, 511, 512, 1000, 2047}) {
        SCOPED_TRACE(at);
        Mixer m(kRate);
        const int64_t base = 4096;  // the clock is not at zero when scheduling
        std::vector<float> out(size_t(base) * 2);
        m.render(out.data(), int(base));
        auto v = std::make_shared<Voice>(constant(1, 100000));
        // Start frames count on the mixer's clock, not from the hand-over, so the 4096 frames
        // already rendered are added. `all` begins at that same clock value, which leaves `at` as
        // the expected index.
        v->setStartFrame(base + at);
        ASSERT_TRUE(m.start(v));
        std::vector<float> all;
        for (int b = 0; b < 5; ++b) {
            std::vector<float> block(kBlock * 2);
            m.render(block.data(), kBlock);
            for (int i = 0; i < kBlock; ++i)
                all.push_back(block[size_t(i) * 2]);
        }
        EXPECT_EQ(firstSound(all), int(at));
    }
}

TEST_F(MixerTest, StartInThePastPlaysAtOnceAndEndTimeCutsOnItsFrame) {
    left(1000);
    auto v = std::make_shared<Voice>(constant(1, 100000));
    v->setStartFrame(10);
    // The end frame itself is silent: with the clock at 1000, frames 1000 to 1299 sound, which
    // makes 300.
    v->setEndFrame(1000 + 300);
    ASSERT_TRUE(mixer.start(v));
    auto s = left(1000);
    EXPECT_EQ(firstSound(s), 0);
    EXPECT_EQ(soundingFrames(s), 300);
    EXPECT_TRUE(v->finished());
}

TEST_F(MixerTest, PitchAndClipRateSetThePlaybackRate) {
    struct Case {
        float pitch;
        int clipRate;
        int expectedFrames;  ///< of a 1200-frame clip
    };
    // The expected length is 1200 * kRate / (clipRate * pitch): for pitch 1.5 at twice the rate,
    // 1200 / 3 = 400. The 6000 frames rendered exceed the longest case, 2400, so each voice ends
    // within its single render.
    for (const Case& c : {Case{1, kRate, 1200}, Case{2, kRate, 600}, Case{0.5f, kRate, 2400},
                          Case{1, kRate / 2, 2400}, Case{1.5f, kRate * 2, 400}}) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " rate " << c.clipRate);
        Mixer m(kRate);
        auto v = std::make_shared<Voice>(constant(1, 1200, c.clipRate));
        v->setPitch(c.pitch);
        ASSERT_TRUE(m.start(v));
        std::vector<float> out(6000 * 2);
        m.render(out.data(), 6000);
        int n = 0;
        for (size_t i = 0; i < out.size(); i += 2)
            n += out[i] != 0;
        EXPECT_NEAR(n, c.expectedFrames, 1);
        EXPECT_TRUE(v->finished());
    }
    // Double speed reads every second frame.
    auto v = start(ramp(1000));
    // Set before the first render, so the whole block runs at double speed: output frame 10 reads
    // clip frame 20 and output frame 99 reads 198.
    v->setPitch(2);
    auto s = left(100);
    EXPECT_NEAR(s[10], 0.020f, 1e-6);
    EXPECT_NEAR(s[99], 0.198f, 1e-6);
    // Half speed interpolates between frames.
    v->setPitch(0.5f);
    // 100 frames at double speed left the cursor at clip frame 200. At half speed the next two
    // outputs read 200 and 200.5, and halfway between 0.200 and 0.201 is 0.2005.
    s = left(2);
    EXPECT_NEAR(s[1], 0.2005f, 1e-6);
}

TEST_F(MixerTest, LoopingClipWrapsAndEndsWhenTheLoopIsCleared) {
    auto v = start(ramp(100));
    v->setLoop(true);
    // Two and a half passes of the 100-frame clip. Outputs 99 and 100 straddle the first wrap, and
    // the cursor is left at 250 - 200 = 50.
    auto s = left(250);
    for (int i : {0, 99, 100, 150, 249})
        EXPECT_NEAR(s[size_t(i)], float(i % 100) / 1000.0f, 1e-6) << i;
    EXPECT_FALSE(v->finished());
    EXPECT_NEAR(v->position() * kRate, 50, 1e-6);
    v->setLoop(false);
    s = left(100);
    EXPECT_EQ(soundingFrames(s), 50);  // clip frames 50..99
    // The end is checked after one more render, so this test does not fix the block in which the
    // voice reports it.
    left(1);
    EXPECT_TRUE(v->finished());
}

TEST_F(MixerTest, PauseHoldsThePositionAndSeekMovesIt) {
    auto v = start(ramp(1000));
    left(100);
    v->setPaused(true);
    EXPECT_EQ(soundingFrames(left(100)), 0);
    EXPECT_NEAR(v->position() * kRate, 100, 1e-6);
    v->setPaused(false);
    EXPECT_NEAR(left(1)[0], 0.100f, 1e-6);
    // seek() takes seconds of clip time, hence the division: clip frame 500 holds 0.500.
    v->seek(500.0 / kRate);
    EXPECT_NEAR(left(1)[0], 0.500f, 1e-6);
}

TEST_F(MixerTest, GainChangesGlideOverOneBlock) {
    auto v = start(constant(1, 10000));
    EXPECT_NEAR(left(10)[0], 1, 1e-6) << "a new voice starts at its gain";
    // The render before this gave the voice a gain to glide from. A straight glide from 1 to 0
    // over 100 frames falls by about 0.01 a frame, so the first sample stays above 0.9 and the
    // last is near 0.
    v->setGains(0, 0);
    auto s = left(100);
    EXPECT_GT(s[0], 0.9f);
    EXPECT_NEAR(s[99], 0, 1e-5);
    for (size_t i = 1; i < s.size(); ++i)
        EXPECT_LE(s[i], s[i - 1]);
    EXPECT_EQ(soundingFrames(left(100)), 0);
}

TEST_F(MixerTest, StopFullnessAndTheClock) {
    std::vector<std::shared_ptr<Voice>> voices;
    // Nothing has been rendered yet, so these voices are still waiting to start; they count
    // towards kMaxVoices all the same.
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        voices.push_back(start(constant(0.001f, 100000)));
    auto extra = std::make_shared<Voice>(constant(1, 100));
    EXPECT_FALSE(mixer.start(extra));
    EXPECT_TRUE(extra->finished());
    EXPECT_FALSE(mixer.start(std::make_shared<Voice>(constant(1, 0)))) << "an empty clip";
    EXPECT_FALSE(mixer.start(nullptr));

    left(480);
    EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoices);
    for (auto& v : voices)
        v->stop();
    left(480);
    left(480);
    // collect() drops the mixer's references; `voices` holds its own, so the voices can still be
    // queried below.
    mixer.collect();
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_TRUE(voices.front()->finished());
    // Three renders of 480 frames, and 1440 / 48000 is 0.03 s. frameAt() turns that time back into
    // the same frame.
    EXPECT_EQ(mixer.clock(), 1440);
    EXPECT_NEAR(mixer.time(), 0.03, 1e-12);
    EXPECT_EQ(mixer.frameAt(0.03), 1440);
}

/// Voices that end, loop, wait, stop at a time, hold at pitch 0 or resample: advancing a
/// mixer that nobody hears must leave each where rendering would.
TEST(MixerAdvanceTest, VoicesMoveOnAndEndAsWhenRendered) {
    struct Case {
        const char* name;
        int clipFrames, clipRate;
        float pitch;
        bool loop;
        int64_t startFrame, endFrame;
    };
    // Six blocks of 1000 frames are run, so the ends fall in different blocks: the 1.7 pitch case
    // lasts about 1177 frames, the resampled one about 5442, and the late start ends at 1500 + 900
    // = 2400. The looping and held voices outlast the run.
    const Case cases[] = {
        {"ends within a block", 700, kRate, 1, false, Voice::kNow, Voice::kNever},
        {"ends on a block's last frame", 1000, kRate, 1, false, Voice::kNow, Voice::kNever},
        {"faster", 2000, kRate, 1.7f, false, Voice::kNow, Voice::kNever},
        {"slower from another rate", 1500, 22050, 0.6f, false, Voice::kNow, Voice::kNever},
        {"held at pitch 0", 300, kRate, 0, false, Voice::kNow, Voice::kNever},
        {"looping", 333, kRate, 1.3f, true, Voice::kNow, Voice::kNever},
        {"starting later", 900, kRate, 1, false, 1500, Voice::kNever},
        {"stopped at a time", 5000, kRate, 1, false, Voice::kNow, 2300},
    };
    Mixer heard(kRate), silent(kRate);
    std::vector<std::shared_ptr<Voice>> a, b;
    // A voice carries its own cursor and state, so each case is built twice, one voice per mixer,
    // and `a` and `b` stay in the order of `cases`.
    for (const Case& c : cases)
        for (auto* list : {&a, &b}) {
            auto clip = std::make_shared<AudioClip>(c.name, 1, c.clipRate,
                                                    std::vector<float>(size_t(c.clipFrames), 0.5f));
            auto v = std::make_shared<Voice>(clip);
            v->setPitch(c.pitch);
            v->setLoop(c.loop);
            v->setStartFrame(c.startFrame);
            v->setEndFrame(c.endFrame);
            ASSERT_TRUE((list == &a ? heard : silent).start(v));
            list->push_back(v);
        }
    std::vector<float> out(1000 * Mixer::kChannels);
    // Comparing after every block, not just at the end, also catches a voice that ends in the
    // wrong block.
    for (int block = 0; block < 6; ++block) {
        heard.render(out.data(), 1000);
        silent.advance(1000);
        ASSERT_EQ(heard.clock(), silent.clock());
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << cases[i].name << ", block " << block);
            EXPECT_EQ(a[i]->finished(), b[i]->finished());
            // Positions are in seconds: 1e-9 s is about 0.00005 of a frame at 48000 Hz.
            EXPECT_NEAR(a[i]->position(), b[i]->position(), 1e-9);
        }
    }
    EXPECT_EQ(heard.voiceCount(), silent.voiceCount());
}

}  // namespace
}  // namespace engine

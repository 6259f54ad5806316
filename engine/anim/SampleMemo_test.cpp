#include "engine/anim/SampleMemo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/anim/AnimationBinding.h"
#include "engine/core/math/Random.h"

namespace engine {
namespace {

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const Quat& a, const Quat& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Over seeded curves and times, far more than the memo has slots (so samples evict each
// other) and repeated within and across passes, a remembered sample and its turn are the
// curve's own value and AnimationBinding's turn, to the bit.
TEST(SampleMemoTest, RemembersWhatTheCurveGives) {
    Random rng(7);
    auto clip = std::make_shared<AnimationClip>("Clip", 2.0f);
    for (int c = 0; c < 40; ++c) {
        std::vector<CurveKey> keys;
        const int n = rng.range(1, 5);
        for (int k = 0; k < n; ++k)
            keys.push_back({float(k) * 0.5f, rng.range(-900.0f, 900.0f), rng.range(-50.0f, 50.0f),
                            rng.range(-50.0f, 50.0f)});
        if (c % 7 == 3) keys.back().value = 0;
        if (c % 11 == 5) keys.front().value = std::nanf("");  // a corrupt key: no turn
        clip->addCurve("Bone" + std::to_string(c), "localEulerAngles.x", Curve(keys));
    }
    std::vector<float> times;
    for (int t = 0; t < 30; ++t)
        times.push_back(t % 6 == 0 ? float(t / 6) * 0.5f : rng.range(-0.5f, 2.5f));
    SampleMemo memo;
    for (int pass = 0; pass < 3; ++pass) {
        memo.begin();
        for (int round = 0; round < 2; ++round)
            for (const ClipCurve& c : clip->curves)
                for (float t : times) {
                    const float v = memo.value(clip, c.curve, t);
                    ASSERT_TRUE(sameBits(v, c.curve.evaluate(t))) << c.path << " at " << t;
                    // The same sample asked for about another axis gets that axis's turn.
                    for (int axis : {int(c.path.size() % 3), round}) {
                        Quat turn;
                        ASSERT_EQ(memo.turn(clip, c.curve, t, axis, turn), std::isfinite(v));
                        if (std::isfinite(v)) {
                            ASSERT_TRUE(sameBits(turn, AnimationBinding::axisRotation(axis, v)))
                                << c.path << " at " << t << " axis " << axis;
                        }
                    }
                }
        memo.end();
    }
}

// The memo keys samples by curve address, so it keeps the clips it sampled alive for the pass
// (no new curve can take a freed one's address) and lets go of them when the pass ends.
TEST(SampleMemoTest, HoldsSampledClipsForThePass) {
    auto clip = std::make_shared<AnimationClip>("Clip", 1.0f);
    clip->addCurve("Bone", "localEulerAngles.y", Curve::linear(0, 0, 1, 90));
    std::weak_ptr<AnimationClip> watch = clip;
    SampleMemo memo;
    memo.begin();
    const float v = memo.value(clip, clip->curves[0].curve, 0.5f);
    EXPECT_EQ(v, clip->curves[0].curve.evaluate(0.5f));
    const Curve* curve = &clip->curves[0].curve;
    clip.reset();
    EXPECT_FALSE(watch.expired());
    Quat turn;
    EXPECT_TRUE(memo.turn(std::shared_ptr<const AnimationClip>(), *curve, 0.5f, 1, turn));
    EXPECT_EQ(turn, AnimationBinding::axisRotation(1, v));
    memo.end();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace engine

#include "engine/core/math/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kCurveTol = 1e-5f;

struct Sample {
    float time, value;
};

void expectSamples(const Curve& c, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples)
        EXPECT_NEAR(c.evaluate(s.time), s.value, kCurveTol) << "at t = " << s.time;
}

TEST(CurveTest, EmptyAndSingleKey) {
    EXPECT_EQ(Curve().evaluate(3), 0);
    Curve one({{2, 7, 1, 1}});
    expectSamples(one, {{-5, 7}, {2, 7}, {9, 7}});
}

TEST(CurveTest, LinearHitsKeysAndInterpolates) {
    expectSamples(Curve::linear(1, 10, 3, 20), {{1, 10}, {1.5f, 12.5f}, {2, 15}, {3, 20}});
    expectSamples(Curve::constant(0, 5, 4), {{0, 4}, {2.5f, 4}, {5, 4}});
}

TEST(CurveTest, EaseInOutHasFlatEnds) {
    Curve c = Curve::easeInOut(0, 0, 2, 1);
    expectSamples(c, {{0, 0}, {1, 0.5f}, {2, 1}, {0.5f, 0.15625f}});
    // Zero tangents: early on it moves far less than a straight line (0.01 at t = 0.02).
    EXPECT_LT(c.evaluate(0.02f), 0.001f);
}

TEST(CurveTest, HermiteUsesTangentsAsSlopePerUnitTime) {
    // Over a segment of length 2 with out tangent 3 and in tangent -1: at the midpoint
    // h00 = h01 = 1/2, h10 = 1/8, h11 = -1/8, with m = tangent * 2.
    Curve c({{0, 1, 0, 3}, {2, 5, -1, 0}});
    EXPECT_NEAR(c.evaluate(1), 0.5f * 1 + 0.125f * 6 + 0.5f * 5 - 0.125f * -2, kCurveTol);
    // The slope at the start matches the out tangent.
    const float h = 1e-3f;
    EXPECT_NEAR((c.evaluate(h) - c.evaluate(0)) / h, 3, 1e-2f);
}

TEST(CurveTest, SeveralKeysPickTheRightSegment) {
    // The slope keys used for speed by slope angle: flat, then down to 0 at 90 degrees.
    Curve c;
    c.addKey({90, 0, -1.0f / 90, 0});
    c.addKey({-90, 1, 0, 0});
    c.addKey({0, 1, 0, -1.0f / 90});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[0].time, -90);
    EXPECT_EQ(c.keys()[2].time, 90);
    expectSamples(c, {{-90, 1}, {-45, 1}, {0, 1}, {45, 0.5f}, {90, 0}, {120, 0}, {-200, 1}});
}

TEST(CurveTest, WrapModes) {
    Curve c = Curve::linear(0, 0, 2, 4);
    expectSamples(c, {{-1, 0}, {3, 4}});  // clamp
    c.postWrap = Curve::Wrap::Loop;
    expectSamples(c, {{2.5f, 1}, {4.5f, 1}, {3.9f, 3.8f}});
    c.postWrap = Curve::Wrap::PingPong;
    expectSamples(c, {{2.5f, 3}, {3.5f, 1}, {4.5f, 1}, {5.5f, 3}});
    c.preWrap = Curve::Wrap::Loop;
    expectSamples(c, {{-0.5f, 3}, {-2.5f, 3}});
    c.preWrap = Curve::Wrap::PingPong;
    expectSamples(c, {{-0.5f, 1}, {-2.5f, 3}});
    // Wrapping a curve whose keys share one time does not divide by zero.
    Curve flat({{1, 2, 0, 0}, {1, 3, 0, 0}});
    flat.postWrap = Curve::Wrap::Loop;
    EXPECT_TRUE(std::isfinite(flat.evaluate(5)));
}

TEST(CurveTest, BadValuesGiveUsableResults) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An infinite tangent holds the left key's value until the next key (a step).
    Curve step({{0, 1, 0, inf}, {1, 2, inf, 0}});
    expectSamples(step, {{0.5f, 1}, {1, 2}});
    Curve c = Curve::linear(0, 0, 1, 1);
    EXPECT_EQ(c.evaluate(nan), 0);
    c.addKey({nan, 5, 0, 0});
    EXPECT_EQ(c.keys().size(), 2u);
    EXPECT_EQ(Curve({{nan, 1, 0, 0}, {1, 2, 0, 0}}).keys().size(), 1u);
}

}  // namespace
}  // namespace engine

/*
 * Checks factorFor() in both scale modes: a table of screens against a 1280x720 reference, then
 * inputs that must fall back to 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Matching height on 2400x1080 gives 1080 / 720 = 1.5; the half-way case gives the square root of
// 2, the geometric mean of 2 and 1.
TEST(CanvasScaler, ScalesTheReferenceToTheScreen) {
    struct Case {
        const char* name;
        Vec2 screen;
        float match;
        float expected;
    } cases[] = {
        {"same size", {1280, 720}, 0, 1},
        {"twice as wide, match width", {2560, 720}, 0, 2},
        {"twice as wide, match height", {2560, 720}, 1, 1},
        {"twice as wide, half way", {2560, 720}, 0.5f, std::sqrt(2.f)},
        {"a phone, match height", {2400, 1080}, 1, 1.5f},
        {"match out of range is clamped", {2560, 1440}, 7, 2},
    };
    for (const Case& c : cases) {
        CanvasScaler s;
        s.referenceResolution = {1280, 720};
        s.matchWidthOrHeight = c.match;
        // Going through log2 and exp2 can round, hence a tolerance here.
        EXPECT_NEAR(s.factorFor(c.screen), c.expected, 1e-4f) << c.name;
    }
}

TEST(CanvasScaler, BadValuesGiveANeutralFactor) {
    CanvasScaler s;
    s.referenceResolution = {0, 720};
    EXPECT_EQ(s.factorFor({1280, 720}), 1);
    s.referenceResolution = {1280, 720};
    s.matchWidthOrHeight = NAN;
    EXPECT_EQ(s.factorFor({1280, 720}), 1);
    EXPECT_EQ(s.factorFor({0, 0}), 1);  // a zero-size window
    // In this mode the screen size plays no part, so 10x10 still gives 3.
    s.scaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 3;
    EXPECT_EQ(s.factorFor({10, 10}), 3);
    s.scaleFactor = -1;
    EXPECT_EQ(s.factorFor({10, 10}), 1);
}

}  // namespace
}  // namespace engine

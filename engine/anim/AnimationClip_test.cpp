/*
 * Checks the time arithmetic of a clip without an engine: which events a step from one play time
 * to another passes, how a play time maps into the clip, and how its length grows. The event tests
 * compare the names joined in order, so both a repeated event and a wrong order fail.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

/// A 1 s clip with events at 0, 0.5 and 1.
AnimationClip marked() {
    AnimationClip c("Marked", 1);
    c.addEvent(0, "Start").addEvent(0.5f, "Middle").addEvent(1, "End");
    return c;
}

// Joins the names with single spaces; an empty string means that no event was passed. The pointers
// refer to events inside the clip, so they are read while it is alive.
std::string names(const AnimationClip& c, double from, double to, bool start, WrapMode wrap) {
    std::vector<const AnimationEvent*> out;
    c.eventsBetween(from, to, start, wrap, out);
    std::string s;
    for (const AnimationEvent* e : out)
        s += (s.empty() ? "" : " ") + e->function;
    return s;
}

TEST(AnimationClipTest, EventsArePassedOncePerLoopInPlaybackOrder) {
    const AnimationClip c = marked();
    struct Case {
        WrapMode wrap;
        double from, to;
        bool start;
        const char* expected;
    };
    // A step covers the time after `from` up to and including `to`; `start` adds an event that
    // lies exactly at `from`.
    const Case cases[] = {
        {WrapMode::Once, 0, 0.6, true, "Start Middle"},  // a state that has just begun
        {WrapMode::Once, 0, 0.6, false, "Middle"},
        {WrapMode::Once, 0.6, 1.4, false, "End"},
        {WrapMode::Once, 1.2, 1.6, false, ""},        // clamped: the end passed once
        {WrapMode::Once, 1.0, 0.4, false, "Middle"},  // backwards
        {WrapMode::Loop, 0.6, 1.6, false, "End Start Middle"},
        {WrapMode::Loop, 0.1, 3.1, false, "Middle End Start Middle End Start Middle End Start"},
        {WrapMode::PingPong, 0.6, 1.6, false, "End Middle"},  // out to the end and back
        {WrapMode::PingPong, 1.6, 2.1, false, "Start"},
        {WrapMode::Loop, 0.7, 0.7, true, ""},            // no movement, no events
        {WrapMode::Default, 0, 2, false, "Middle End"},  // Default plays once
    };
    for (const Case& k : cases)
        EXPECT_EQ(names(c, k.from, k.to, k.start, k.wrap), k.expected)
            << int(k.wrap) << " " << k.from << " -> " << k.to;
}

TEST(AnimationClipTest, EventsOfAHugeStepAreCapped) {
    AnimationClip c("Tiny", 0.01f);
    c.addEvent(0.005f, "Tick");
    std::vector<const AnimationEvent*> out;
    // This step spans 100000 loops of the 0.01 s clip with one event in each, so the number of
    // events found equals the cap on loops.
    c.eventsBetween(0, 1000, false, WrapMode::Loop, out);
    EXPECT_EQ(out.size(), size_t(AnimationClip::kMaxEventLoopsPerStep));
}

TEST(AnimationClipTest, LocalTimeFollowsTheWrapMode) {
    AnimationClip c("Two", 2);
    EXPECT_FLOAT_EQ(c.localTime(2.5, WrapMode::Once), 2);
    EXPECT_FLOAT_EQ(c.localTime(-1, WrapMode::ClampForever), 0);
    EXPECT_FLOAT_EQ(c.localTime(2.5, WrapMode::Loop), 0.5f);
    EXPECT_FLOAT_EQ(c.localTime(-0.5, WrapMode::Loop), 1.5f);
    // Half a second past the end is half a second into the way back: 2 - 0.5 = 1.5.
    EXPECT_FLOAT_EQ(c.localTime(2.5, WrapMode::PingPong), 1.5f);
    EXPECT_FLOAT_EQ(c.localTime(std::nan(""), WrapMode::Loop), 0);
    EXPECT_FLOAT_EQ(AnimationClip("Empty").localTime(3, WrapMode::Loop), 0);
}

TEST(AnimationClipTest, CurvesAndEventsExtendTheLength) {
    AnimationClip c("Grow");
    c.addCurve("Arm", "localEulerAngles.x", Curve::linear(0, 0, 0.75f, 30));
    EXPECT_FLOAT_EQ(c.length, 0.75f);
    c.addEvent(1.5f, "Late");
    EXPECT_FLOAT_EQ(c.length, 1.5f);
    // A time that is not a number must leave the length alone.
    c.addEvent(std::nanf(""), "Bad");
    EXPECT_FLOAT_EQ(c.length, 1.5f);
    EXPECT_FLOAT_EQ(c.frameTime(15), 0.5f);
    EXPECT_FALSE(c.isLooping());
}

}  // namespace
}  // namespace engine

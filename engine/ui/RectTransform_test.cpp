/*
 * Checks resolve against rects worked out by hand, then the round trip between margins, offsets
 * and stored fields, and last the scaling about the pivot. The components are built directly,
 * without an engine or a layout pass, since resolve needs only the fields and its arguments.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Compares with a small tolerance because the rects come from float arithmetic; `what` names the
// failing case.
void expectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

TEST(RectTransform, AnchorsPivotAndOffsetsPlaceTheRect) {
    const Rect parent{100, 50, 400, 200};
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        float scale;
        Rect expected;
    } cases[] = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 40},
         1,
         {250, 130, 100, 40}},
        {"bottom-left pivot at the top-right anchor",
         {1, 1},
         {1, 1},
         {0, 0},
         {-10, -20},
         {30, 10},
         1,
         {490, 230, 30, 10}},
        {"canvas scale doubles offsets",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 10},
         {50, 20},
         2,
         {120, 70, 100, 40}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         1,
         {110, 70, 380, 160}},
        {"stretched across, fixed height at the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {0, 30},
         1,
         {100, 55, 400, 30}},
    };
    // For the centred box, the anchor is the parent's middle, (300, 150); half of 100 by 40 taken
    // off gives the corner (250, 130). With a scale of 2, the offset 10 becomes 20 pixels and the
    // size doubles, but the parent's rect is already in pixels and is not scaled.
    for (const Case& c : cases) {
        RectTransform rt;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        const Rect r = rt.resolve(parent, {c.scale, c.scale});
        expectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.name);
    }
}

TEST(RectTransform, OffsetsAreTheCornersFromTheAnchorBox) {
    RectTransform rt;
    rt.stretch({10, 20}, {30, 40});
    EXPECT_EQ(rt.offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rt.offsetMax(), (Vec2{-30, -40}));
    expectRect(rt.resolve({0, 0, 200, 100}, {1, 1}), 10, 20, 160, 40, "stretch");
    // The size becomes (-10, -20), so the 200 by 100 parent leaves 190 by 80.
    rt.setOffsetMax({0, 0});  // the other corner stays
    EXPECT_EQ(rt.offsetMin(), (Vec2{10, 20}));
    expectRect(rt.resolve({0, 0, 200, 100}, {1, 1}), 10, 20, 190, 80, "offsetMax");
}

TEST(RectTransform, LocalScaleGrowsAboutThePivot) {
    RectTransform rt;
    rt.place({0, 0}, {100, 100}, {50, 50}, {0.5f, 0.5f});
    // Unscaled, the box spans 0 to 100 with its pivot at 50; half as large again, it reaches 75
    // each way, from -25 to 125.
    expectRect(rt.resolve({0, 0, 400, 400}, {1, 1}, {1.5f, 1.5f}), -25, -25, 150, 150, "scaled");
}

}  // namespace
}  // namespace engine

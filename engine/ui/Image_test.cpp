/*
 * Checks the fill geometry by measuring the triangles it produces, not by comparing vertex lists,
 * so the tests hold however a shape is split. Area shows how much is filled and the centroid shows
 * where. Further tests cover uv mapping and the handling of a fill amount that is not a number.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

/// Area and centroid of the filled triangles.
struct Shape {
    float area = 0;
    Vec2 centroid;
};

Shape shapeOf(const Rect& r, FillMethod m, int origin, float amount, bool clockwise) {
    std::vector<Vertex2D> v;
    std::vector<uint32_t> idx;
    Image::fill(r, {0, 0}, {1, 1}, Color::white(), m, origin, amount, clockwise, v, idx);
    Shape s;
    Vec2 weighted;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // Half the cross product of two edges; the absolute value makes the winding irrelevant.
        // Overlapping triangles would be counted twice and so show up as too large a share.
        const float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        s.area += area;
        // A triangle's centroid is the mean of its corners, weighted here by its area; the sum is
        // divided by the total area after the loop.
        weighted += (a + b + c) * (area / 3);
    }
    if (s.area > 0) s.centroid = weighted / s.area;
    return s;
}

TEST(ImageFill, EachMethodCoversItsShareFromItsOrigin) {
    const Rect sq{0, 0, 100, 100};
    const float full = 100 * 100;
    // The centroid tells apart fills of equal area that start elsewhere or turn the other way.
    // Three quarters clockwise from the bottom lacks the quarter centred on (75, 25), which gives
    // x = (50 - 0.25 * 75) / 0.75 = 41.67 and y = (50 - 0.25 * 25) / 0.75 = 58.33.
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        float share;    ///< of the rect's area
        Vec2 centroid;  ///< where the filled part sits
    } cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, 0.3f, true, 0.3f, {15, 50}},
        {"horizontal from the right", FillMethod::Horizontal, 1, 0.5f, true, 0.5f, {75, 50}},
        {"vertical from the top", FillMethod::Vertical, 1, 0.25f, true, 0.25f, {50, 87.5f}},
        // From the bottom, clockwise: the bottom-left quarter first.
        {"radial 360 quarter", FillMethod::Radial360, 0, 0.25f, true, 0.25f, {25, 25}},
        {"radial 360 quarter, counter-clockwise",
         FillMethod::Radial360,
         0,
         0.25f,
         false,
         0.25f,
         {75, 25}},
        {"radial 360 half from the top", FillMethod::Radial360, 2, 0.5f, true, 0.5f, {75, 50}},
        {"radial 360 three quarters",
         FillMethod::Radial360,
         0,
         0.75f,
         true,
         0.75f,
         {41.67f, 58.33f}},
        // Around the bottom-left corner, clockwise: from the left edge towards the bottom.
        {"radial 90 half", FillMethod::Radial90, 0, 0.5f, true, 0.5f, {33.33f, 66.67f}},
        {"radial 90 whole", FillMethod::Radial90, 0, 1, true, 1, {50, 50}},
        // Around the bottom edge's middle, clockwise: from the left through the top.
        {"radial 180 half", FillMethod::Radial180, 0, 0.5f, true, 0.5f, {25, 50}},
    };
    for (const Case& c : cases) {
        const Shape s = shapeOf(sq, c.method, c.origin, c.amount, c.clockwise);
        EXPECT_NEAR(s.area / full, c.share, 1e-3f) << c.name;
        EXPECT_NEAR(s.centroid.x, c.centroid.x, 0.5f) << c.name;
        EXPECT_NEAR(s.centroid.y, c.centroid.y, 0.5f) << c.name;
    }
    EXPECT_EQ(shapeOf(sq, FillMethod::Radial360, 0, 0, true).area, 0);
    EXPECT_EQ(shapeOf(sq, FillMethod::Horizontal, 0, 7, true).area, full);  // clamped to 1
    // A rect without width yields no triangles, whatever the amount.
    EXPECT_EQ(shapeOf({0, 0, 0, 50}, FillMethod::Radial360, 0, 0.5f, true).area, 0);
}

TEST(ImageFill, UvFollowsThePositionInsideTheSprite) {
    std::vector<Vertex2D> v;
    std::vector<uint32_t> idx;
    // Half of the width is filled, so x runs from 0 to 100 and u only from 0.5 to 0.75. Stretching
    // the sprite over the filled part would take u to 1 and fail.
    Image::fill({0, 0, 200, 100}, {0.5f, 0}, {1, 0.5f}, Color::white(), FillMethod::Horizontal, 0,
                0.5f, true, v, idx);
    ASSERT_EQ(v.size(), 4u);
    for (const Vertex2D& p : v) {
        // Screen x 0..200 maps to u 0.5..1; screen y 0 (bottom) maps to v 0.5 (bottom row).
        EXPECT_NEAR(p.uv.x, 0.5f + p.position.x / 400, 1e-5f);
        EXPECT_NEAR(p.uv.y, 0.5f - p.position.y / 200, 1e-5f);
    }
}

TEST(ImageFill, NotANumberDrawsNothingAndIsLoggedOnce) {
    testing::UiScene s;
    GameObject& c = s.canvas("Canvas");
    Image& img = s.image("Bar", c, 0, 0, 100, 20);
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Horizontal;
    img.fillAmount = NAN;
    EXPECT_TRUE(s.draw().indices().empty());
    // A second draw of the same image must not log again; the count below relies on it.
    s.draw();
    EXPECT_TRUE(s.engine.log().contains("image 'Canvas/Bar': fill amount is not a number"));
    size_t lines = 0;
    // Each line containing the text adds one, so a warning repeated per draw would give 2.
    for (const Log::Line& l : s.engine.log().last(50))
        lines += l.text.find("fill amount") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

}  // namespace
}  // namespace engine

/*
 * Steps an engine by fixed frame times and checks that a cross-fade shows up both in fadeAlpha()
 * and in the drawn vertices, and that a raw image draws its own uv rect.
 */
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include "engine/ui/RawImage.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing::UiScene;

TEST(GraphicFade, CrossFadeAlphaRunsOnTheChosenClock) {
    UiScene s;
    GameObject& c = s.canvas("Scope");
    RawImage& view = s.element("View", c, 0, 0, 200, 200).addComponent<RawImage>();
    view.texture = std::make_shared<Texture>(4, 4);
    view.crossFadeAlpha(0, 1, false);
    // A quarter of the one-second fade from 1 to 0 has passed, which leaves 0.75.
    s.engine.frame(0.25f);
    EXPECT_NEAR(view.fadeAlpha(), 0.75f, 1e-4f);
    EXPECT_NEAR(s.draw().vertices()[0].color.a, 0.75f, 1e-4f);
    s.engine.time().setTimeScale(0);  // the game clock stops: so does this fade
    s.engine.frame(0.25f);
    EXPECT_NEAR(view.fadeAlpha(), 0.75f, 1e-4f);
    // The new fade starts from the frozen 0.75, so half of its 0.5 seconds gives 0.75 + 0.25 * 0.5
    // = 0.875.
    view.crossFadeAlpha(1, 0.5f, true);  // unscaled: runs while the game is paused
    s.engine.frame(0.25f);
    EXPECT_NEAR(view.fadeAlpha(), 0.875f, 1e-4f);
    s.engine.frame(1);
    EXPECT_FLOAT_EQ(view.fadeAlpha(), 1);
    view.crossFadeAlpha(0, 0, true);  // no duration: at once, and nothing is drawn
    EXPECT_FLOAT_EQ(view.fadeAlpha(), 0);
    EXPECT_TRUE(s.draw().empty());
    // Rejected before any fade field is written, so the 0 set just above stays.
    view.crossFadeAlpha(NAN, 1, true);
    EXPECT_FLOAT_EQ(view.fadeAlpha(), 0);
    EXPECT_TRUE(s.engine.log().contains("alpha is not a number"));
}

TEST(RawImageDraw, ShowsItsUvRect) {
    UiScene s;
    GameObject& c = s.canvas("Canvas");
    RawImage& img = s.element("Img", c, 10, 20, 100, 50).addComponent<RawImage>();
    img.uvRect = {0.25f, 0.5f, 0.5f, 0.5f};
    DrawList2D out = s.draw();
    ASSERT_EQ(out.vertices().size(), 4u);
    // Starting at the opposite ends of the 0..1 range lets the loop shrink onto the true uv
    // bounds.
    Vec2 lo{1, 1}, hi{0, 0};
    for (const Vertex2D& v : out.vertices()) {
        lo = {std::min(lo.x, v.uv.x), std::min(lo.y, v.uv.y)};
        hi = {std::max(hi.x, v.uv.x), std::max(hi.y, v.uv.y)};
    }
    EXPECT_EQ(lo, (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(hi, (Vec2{0.75f, 1.0f}));
}

}  // namespace
}  // namespace engine

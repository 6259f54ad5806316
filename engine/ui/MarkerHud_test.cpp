/*
 * Checks place on its own with fixed world points, then checks what a whole UI draw emits as a
 * marker is disabled, moved out of range and has its canvas switched off. Both tests share the
 * fixture's camera, HUD and player.
 */
#include "engine/ui/MarkerHud.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Marker.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing::UiScene;

/// A camera at the origin looking along +Z, and a marker canvas.
struct MarkerHudTest : ::testing::Test, UiScene {
    MarkerHudTest() {
        GameObject& camObj = engine.createObject("PlayerCamera");
        camera = &camObj.addComponent<Camera>();
        GameObject& c = canvas("HUDNavigationCanvas");
        hud = &c.addComponent<MarkerHud>();
        hud->edgeMargin = 40;
        GameObject& player = engine.createObject("Player");
        // The player stands 2 units behind the camera, so a distance measured from the camera by
        // mistake would give a different label: 10 instead of 12.
        player.transform().setPosition({0, 0, -2});
        hud->setPlayer(camera, &player.transform());
    }
    Marker& marker(const std::string& name, Vec3 at) {
        GameObject& g = engine.createObject(name);
        g.transform().setPosition(at);
        Marker& m = g.addComponent<Marker>();
        // Clears the default offset of 2 units up, so the target is exactly the object's position.
        m.offset = {};
        return m;
    }
    Camera* camera;
    MarkerHud* hud;
    const Rect screen{0, 0, 1280, 720};
};

TEST_F(MarkerHudTest, TargetsInViewSitOnThemOthersArePinnedToTheEdge) {
    struct Case {
        const char* name;
        Vec3 world;
        bool inView;
        Vec2 expected;  ///< x or y of -1: not checked
    } cases[] = {
        {"straight ahead", {0, 0, 10}, true, {640, 360}},
        {"far to the right", {100, 0, 10}, false, {1240, 360}},
        {"far up", {0, 100, 10}, false, {640, 680}},
        {"behind on the left: pinned left", {-5, 0, -10}, false, {40, 360}},
        {"behind on the right: pinned right", {5, 0, -10}, false, {1240, 360}},
        {"straight behind: the bottom edge", {0, 0, -10}, false, {640, 40}},
    };
    // On a 1280 by 720 screen with a margin of 40 the inner rect reaches 600 and 320 from the
    // centre (640, 360), so pinned markers sit at x 40 or 1240, or at y 40 or 680.
    for (const Case& c : cases) {
        MarkerHud::Placement p = MarkerHud::place(*camera, c.world, screen, 40, true);
        EXPECT_TRUE(p.visible) << c.name;
        EXPECT_EQ(p.inView, c.inView) << c.name;
        EXPECT_NEAR(p.position.x, c.expected.x, 1.0f) << c.name;
        EXPECT_NEAR(p.position.y, c.expected.y, 1.0f) << c.name;
    }
    // The same point that was pinned to the right edge above is hidden once clamping is off.
    EXPECT_FALSE(MarkerHud::place(*camera, {100, 0, 10}, screen, 40, false).visible);
}

TEST_F(MarkerHudTest, DrawsEnabledMarkersWithTheirDistance) {
    Marker& enemy = marker("Enemy", {0, 0, 10});
    enemy.color = Color::red();
    DrawList2D out = draw();
    // The icon, then "12 m" (four glyphs but the space draws nothing: three).
    ASSERT_EQ(out.vertices().size(), 16u);
    EXPECT_EQ(out.vertices()[0].color, Color::red());
    enemy.setEnabled(false);  // as a kill does
    EXPECT_TRUE(draw().empty());
    // Enabled again, so that the next empty draw can only come from the distance limit: 202 units
    // from the player against 100.
    enemy.setEnabled(true);
    enemy.gameObject().transform().setPosition({0, 0, 200});
    enemy.maxDistance = 100;
    EXPECT_TRUE(draw().empty());
    // Lifting the limit makes the marker drawable again, which leaves the disabled canvas as the
    // reason for the last empty draw.
    enemy.maxDistance = 0;
    ui.findCanvas("HUDNavigationCanvas")->setEnabled(false);  // code switches the canvas off
    EXPECT_TRUE(draw().empty());
}

}  // namespace
}  // namespace engine

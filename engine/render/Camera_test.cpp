/*
 * Checks the camera's conversions, rays, viewport and fallbacks, and the main camera lookup. Most
 * tests share one moved and turned camera without a renderer or window, so the expected pixels
 * follow from a 1280 x 720 screen. The lookup test builds its own engines, with and without a
 * renderer.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

/// A camera at (1, 2, -5) on a 1280 x 720 headless screen, turned 30 degrees to the right.
struct CameraTest : ::testing::Test {
    Engine engine;
    Camera* cam = nullptr;
    void SetUp() override {
        engine.log().setEcho(false);
        GameObject& g = engine.createObject("Cam");
        cam = &g.addComponent<Camera>();
        g.transform().setPosition({1, 2, -5});
        // With the camera turned and off the origin, a conversion that confuses world and camera
        // axes cannot pass by luck.
        g.transform().setEulerAngles({0, 30, 0});
    }
};

TEST_F(CameraTest, TheViewLooksAlongForwardWithRightAndUpOnScreen) {
    const Transform& t = cam->transform();
    const Vec3 centre = cam->worldToScreenPoint(t.position() + t.forward() * 10);
    // The middle of 1280 x 720, with z as the distance in front of the camera.
    expectNear(centre, {640, 360, 10});
    // Left-handed: +X of the camera is the right of the screen, +Y its top.
    EXPECT_GT(cam->worldToScreenPoint(t.position() + t.forward() * 10 + t.right()).x, 640);
    EXPECT_GT(cam->worldToScreenPoint(t.position() + t.forward() * 10 + t.up()).y, 360);
    EXPECT_LT(cam->worldToScreenPoint(t.position() - t.forward() * 3).z, 0);  // behind
    // The vertical field of view reaches the top edge.
    const float half = std::tan(30 * 3.14159265f / 180);
    // The field of view is 60 degrees, 30 to each side of the axis, so at depth 4 the top edge is
    // 4 * tan 30 = 2.31 up.
    EXPECT_NEAR(cam->worldToViewportPoint(t.position() + t.forward() * 4 + t.up() * (4 * half)).y,
                1, 1e-4f);
}

TEST_F(CameraTest, ConversionsRoundTrip) {
    // All three lie in front of the camera.
    const Vec3 points[] = {{0, 0, 3}, {4, -1, 7}, {-6, 5, 40}};
    for (const Vec3& p : points) {
        expectNear(cam->screenToWorldPoint(cam->worldToScreenPoint(p)), p);
        expectNear(cam->viewportToWorldPoint(cam->worldToViewportPoint(p)), p);
        const Vec3 v = cam->worldToViewportPoint(p);
        expectNear(cam->screenToViewportPoint(cam->viewportToScreenPoint(v)), v);
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
    const Vec3 target{3, 1, 8};
    const Ray r = cam->screenPointToRay(cam->worldToScreenPoint(target));
    EXPECT_NEAR(r.direction.length(), 1, 1e-5f);
    EXPECT_NEAR(cam->worldToScreenPoint(r.origin).z, cam->nearClipPlane, 1e-4f);
    // The direction has unit length, so the dot product is the distance along the ray to the
    // target.
    const float along = Vec3::dot(target - r.origin, r.direction);
    expectNear(r.getPoint(along), target, 2e-3f);
    const Ray centre = cam->viewportPointToRay({0.5f, 0.5f, 0});
    expectNear(centre.direction, cam->transform().forward(), 1e-4f);
}

TEST_F(CameraTest, ViewportRectsMapIntoThePixelsTheyCover) {
    // The right half and bottom half of the screen: x starts at 640 and the size is 640 x 360,
    // which keeps the 16:9 aspect.
    cam->rect = {0.5f, 0, 0.5f, 0.5f};
    ViewportRect p = cam->pixelRect();
    EXPECT_FLOAT_EQ(p.x, 640);
    EXPECT_FLOAT_EQ(p.width, 640);
    EXPECT_FLOAT_EQ(p.height, 360);
    EXPECT_NEAR(cam->aspect(), 16.0f / 9, 1e-5f);
    const Vec3 s =
        cam->worldToScreenPoint(cam->transform().position() + cam->transform().forward());
    // The view centre is the middle of the rect, not of the screen: 640 + 320 = 960 and 360 / 2 =
    // 180.
    EXPECT_NEAR(s.x, 960, 1e-3f);
    EXPECT_NEAR(s.y, 180, 1e-3f);
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    // The same rect is now measured against the texture: 0.5 * 256 = 128.
    EXPECT_FLOAT_EQ(cam->pixelRect().x, 128);
}

TEST_F(CameraTest, BadDesignerValuesGiveAUsableView) {
    cam->fieldOfView = std::nanf("");
    cam->nearClipPlane = -1;
    cam->farClipPlane = -10;
    // The zero width becomes one pixel. The NaN height makes the top edge fall back to 1, so the
    // view covers 0.2 to 1 of the target's height.
    cam->rect = {0.2f, 0.2f, 0, std::nanf("")};
    EXPECT_FLOAT_EQ(cam->safeFieldOfView(), 60);
    EXPECT_GT(cam->safeNear(), 0);
    EXPECT_GT(cam->safeFar(), cam->safeNear());
    EXPECT_GE(cam->pixelRect().width, 1);
    const Vec3 v = cam->worldToViewportPoint({0, 0, 10});
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    // A point on the eye itself does not divide by zero.
    const Vec3 eye = cam->worldToScreenPoint(cam->transform().position());
    EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y));
}

TEST(CameraMain, IsTheFirstEnabledCameraTaggedMainCamera) {
    // Covers both paths of Camera::main: the search by tag and the renderer's own answer.
    for (bool withRenderer : {false, true}) {
        Engine e;
        e.log().setEcho(false);
        if (withRenderer) e.addSystem<Renderer>(e, nullptr);
        EXPECT_EQ(Camera::main(e), nullptr);
        // Enabled first but untagged, so being first alone must not make it the main camera.
        Camera& other = e.createObject("Other").addComponent<Camera>();
        GameObject& g = e.createObject("Main");
        g.setTag("MainCamera");
        Camera& main = g.addComponent<Camera>();
        EXPECT_EQ(Camera::main(e), &main) << withRenderer;
        main.setEnabled(false);
        EXPECT_EQ(Camera::main(e), nullptr);
        // The tag changes while the camera is already enabled, so the lookup must notice tags set
        // after enabling.
        other.gameObject().setTag("MainCamera");
        EXPECT_EQ(Camera::main(e), &other);
    }
}

}  // namespace
}  // namespace engine

// Draws small scenes with the GL back end on SDL's offscreen driver (Mesa's software GL) and
// reads the pixels back.
#include "engine/render/GlBackend.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MobileDepthOfField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

// Under AddressSanitizer: Mesa's GL driver (loaded at run time) keeps dynamic thread-local
// storage that the sanitizer's __tls_get_addr tracking trips over when the leak check stops
// the process at exit. Ignored in builds without the sanitizer.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

namespace engine {
namespace {

constexpr int kW = 160, kH = 90;  ///< pixels of the test screen

struct Rgb {
    int r, g, b;
};

/// An offscreen window and a GL renderer, a camera at the origin looking along +Z over a
/// solid black background.
struct GlTest : ::testing::Test {
    // Engine makes the window, renderer and camera, and the raw pointers below only borrow them.
    // They stay null until SetUp reaches the line that sets them.
    Engine engine;
    Window* window = nullptr;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    std::vector<uint8_t> px;

    void SetUp() override {
        engine.log().setEcho(false);
        Window::Settings ws;
        ws.visible = false;
        ws.offscreen = true;
        ws.width = kW;
        ws.height = kH;
        window = &engine.addSystem<Window>(engine, ws);
        // A skip or a failed ASSERT here keeps the test body from running, so tests can use
        // renderer and camera unchecked. TearDown still runs and so touches only engine.
        if (!window->glContext()) GTEST_SKIP() << "no GL context on SDL's offscreen driver here";
        Renderer::Settings rs;
        rs.drawEveryFrame = false;
        renderer = &engine.addSystem<Renderer>(engine, window, rs);
        ASSERT_NE(renderer->backend(), nullptr) << "no GL back end on the offscreen driver";
        GameObject& g = engine.createObject("Cam");
        g.setTag("MainCamera");
        camera = &g.addComponent<Camera>();
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        camera->backgroundColor = Color::black();
    }
    void TearDown() override {
        // Checked after every test, so a GL error fails it even when the pixels came out right.
        EXPECT_FALSE(engine.log().contains("GL: error")) << "the GL back end reported an error";
        EXPECT_FALSE(engine.log().contains("incomplete"));
    }
    /// Draws a frame and reads it; (x, y) from the top left.
    void draw() {
        // gtest's ASSERT macros return without a value, so this helper has to stay void.
        renderer->renderFrame();
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->backend()->readPixels(px, w, h));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }
    Rgb at(int x, int y) const {
        // Rows run from the top, four bytes a pixel: (80, 45) starts at byte (45 * 160 + 80) * 4 =
        // 29120. Needs an earlier draw() and x, y inside the screen.
        const uint8_t* p = &px[(size_t(y) * kW + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Position is the quad's centre. Unlit by default, so the colour reaches the screen without
    // shading and tests can compare it directly.
    MeshRenderer& quad(const Vec3& at, const Vec3& scale, const Color& c, bool lit = false) {
        GameObject& g = engine.createObject("Quad");
        g.transform().setPosition(at);
        g.transform().setLocalScale(scale);
        auto& r = g.addComponent<MeshRenderer>(PrimitiveType::Quad);
        r.material().color = c;
        r.material().lit = lit;
        return r;
    }
};

TEST_F(GlTest, ClearsAndDrawsAnUnlitQuadWhereTheCameraSeesIt) {
    camera->backgroundColor = Color::blue();
    quad({0, 0, 2}, {1, 1, 1}, Color::red());
    draw();
    Rgb c = at(kW / 2, kH / 2), corner = at(2, 2);
    EXPECT_GT(c.r, 240);
    EXPECT_LT(c.b, 10);
    EXPECT_GT(corner.b, 240);
    EXPECT_LT(corner.r, 10);
    // A quad seen from behind is culled: it faces -Z.
    quad({0, 0, 1}, {1, 1, 1}, Color::green()).transform().setEulerAngles({0, 180, 0});
    draw();
    // The green quad is nearer, at 1 against 2, and would hide the red one if it were drawn.
    EXPECT_GT(at(kW / 2, kH / 2).r, 240);
}

TEST_F(GlTest, LightsBrightenTheFacesTheyShineOn) {
    // Set before the first draw so that all three readings share one quality level.
    renderer->quality().setLevel(0);
    quad({-1, 0, 3}, {1.5f, 1.5f, 1}, Color::white(), true);
    GameObject& sun = engine.createObject("Sun");
    auto& light = sun.addComponent<Light>();
    sun.transform().setEulerAngles({0, 0, 0});  // shines along +Z, onto the quad's face
    draw();
    // Column 55, left of the middle because the quad is centred at x = -1. The same pixel is read
    // each time, so only the light differs.
    const int lit = at(kW / 2 - 25, kH / 2).g;
    sun.transform().setEulerAngles({0, 180, 0});  // from behind: ambient only
    draw();
    const int dark = at(kW / 2 - 25, kH / 2).g;
    EXPECT_GT(lit, dark + 80);
    light.setEnabled(false);
    draw();
    // A light from behind must add nothing, so switching it off should give the same shade, within
    // 3 steps.
    EXPECT_NEAR(at(kW / 2 - 25, kH / 2).g, dark, 3);
}

TEST_F(GlTest, FogHidesWhatLiesPastItsEnd) {
    auto& s = engine.createObject("Settings").addComponent<RenderSettings>();
    s.fog = true;
    s.fogColor = Color::green();
    s.fogStartDistance = 5;
    s.fogEndDistance = 20;
    quad({0, 0, 40}, {30, 30, 1}, Color::red());
    draw();
    Rgb far = at(kW / 2, kH / 2);
    EXPECT_GT(far.g, 240);
    EXPECT_LT(far.r, 10);
    // The quad at 40 was past the end at 20. Now it is (40 - 5) / (400 - 5), about 9% of the way
    // into the fog, so red must show again.
    s.fogEndDistance = 400;
    draw();
    EXPECT_GT(at(kW / 2, kH / 2).r, 150);
}

TEST_F(GlTest, ARenderTextureShowsWhatItsCameraSawTheRightWayUp) {
    GameObject& g = engine.createObject("Scope");
    // Far to the side of the main camera, whose own background is black, so the red and blue read
    // below come through the texture.
    g.transform().setPosition({100, 0, 0});
    auto& scope = g.addComponent<Camera>();
    scope.clearFlags = Camera::ClearFlags::SolidColor;
    scope.backgroundColor = Color::blue();
    auto rt = std::make_shared<RenderTexture>(64, 64);
    scope.targetTexture = rt;
    // Red in the upper half of the scope's view only.
    quad({100, 0.6f, 2}, {3, 1.2f, 1}, Color::red());
    renderer->addOverlaySource([rt](DrawList2D& l, Vec2 screen) {
        l.addQuad(rt, {0, 0}, screen, {0, 0}, {1, 1}, Color::white());
    });
    draw();
    // Rows 10 and 80. A texture shown upside down would swap the two colours.
    Rgb top = at(kW / 2, 10), bottom = at(kW / 2, kH - 10);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 40);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 40);
}

TEST_F(GlTest, OverlaysClipAndTextureFiltersCanChange) {
    // Two texels, the left with no green and the right with full green, so green alone tells how
    // they were mixed.
    auto tex = std::make_shared<Texture>(2, 1, 0x000000ffu);
    tex->setPixel(1, 0, 0xffffffffu);
    tex->setFilter(FilterMode::Bilinear);
    renderer->addOverlaySource([tex](DrawList2D& l, Vec2 screen) {
        l.addQuad(tex, {0, 0}, screen, {0, 0}, {1, 1}, Color::white());
        // Overlay y grows upward while at() counts down, so this clip covers rows 70 to 89 there.
        // With no texture the quad is plain red.
        l.addQuad(nullptr, {0, 0}, screen, {0, 0}, {1, 1}, Color::red(), ClipRect{0, 0, 20, 20});
    });
    draw();
    // Column 72 has its centre at u = 72.5 / 160 = 0.453. The texel centres lie at 0.25 and 0.75,
    // so bilinear filtering goes about 41% of the way across, a green near 104.
    const int x = int(kW * 0.45f);
    const int smooth = at(x, 40).g;
    EXPECT_GT(smooth, 40);
    EXPECT_LT(smooth, 200);
    EXPECT_GT(at(5, kH - 5).r, 240);  // inside the clip (bottom left)
    EXPECT_LT(at(5, kH - 5).g, 10);
    EXPECT_LT(at(30, kH - 30).r, at(30, kH - 30).g + 1);  // outside it
    // The texture has already been drawn once, so the change must also reach the copy on the GPU.
    // Column 72 then takes the left texel whole and column 88 the right.
    tex->setFilter(FilterMode::Point);
    draw();
    EXPECT_LT(at(x, 40).g, 5);
    EXPECT_GT(at(int(kW * 0.55f), 40).g, 250);
}

TEST_F(GlTest, ImageEffectsBlurWhatIsOutOfFocus) {
    // A sharp red and blue edge far away, across the middle of the view.
    quad({-25, 0, 50}, {50, 60, 1}, Color::red());
    // Each quad is 50 wide, so they meet exactly at x = 0.
    quad({25, 0, 50}, {50, 60, 1}, Color::blue());
    // Counts the pixels of the middle row holding both red and blue, which measures the width of
    // the blur. Reads the last frame drawn.
    auto mixedAcrossTheEdge = [&] {
        int n = 0;
        for (int x = 0; x < kW; ++x) {
            Rgb c = at(x, kH / 2);
            if (c.r > 30 && c.b > 30) ++n;
        }
        return n;
    };
    draw();
    const int sharp = mixedAcrossTheEdge();
    auto& dof = camera->gameObject().addComponent<DepthOfField>();
    dof.focalDistance = 2;
    dof.focalRange = 3;
    dof.blurRadius = 12;
    draw();
    const int blurred = mixedAcrossTheEdge();
    EXPECT_GT(blurred, sharp + 4);
    // Switched off so that the next count measures the mobile effect alone.
    dof.setEnabled(false);
    camera->gameObject().addComponent<MobileDepthOfField>().blurRadius = 12;
    draw();
    EXPECT_GT(mixedAcrossTheEdge(), sharp + 2);
}

TEST_F(GlTest, ParticlesAndDebugLinesDraw) {
    GameObject& g = engine.createObject("Flash");
    g.transform().setPosition({0, 0, 4});
    auto& ps = g.addComponent<ParticleSystem>();
    // No steady emission, speed or spread: the single particle from emit(1) stays at the object's
    // position, in the middle of the view.
    ps.rateOverTime = 0;
    ps.startSpeed = 0;
    ps.startSize = 1;
    ps.shapeRadius = 0;
    ps.startColor = {1, 0.5f, 0, 1};
    ps.material().blend = BlendMode::Additive;
    ps.emit(1);
    renderer->setDebugLinesVisible(true);
    renderer->addDebugLineSource([](std::vector<DebugLine>& out) {
        out.push_back({{-10, -1, 5}, {10, -1, 5}, Color::green()});
    });
    draw();
    Rgb c = at(kW / 2, kH / 2);
    EXPECT_GT(c.r, 200);  // the soft dot is brightest at its middle
    EXPECT_GT(c.g, 80);
    int greenRows = 0;
    // Column 40 keeps clear of the particle. The line lies below the camera's axis, so the lower
    // half is searched instead of relying on one exact row.
    for (int y = kH / 2; y < kH; ++y)
        greenRows += at(kW / 4, y).g > 200 ? 1 : 0;
    EXPECT_GE(greenRows, 1);
}

TEST_F(GlTest, ScreenshotsAreFullSizePngsAtEveryRenderScale) {
    quad({0, 0, 2}, {1, 1, 1}, Color::red());
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("kestrel-gl-" + std::to_string(::getpid()) + ".png");
    for (int level : {0, 2}) {
        renderer->quality().setLevel(level);
        ASSERT_TRUE(engine.screenshot(file.string()));
        int w = 0, h = 0, n = 0;
        // Loading the file is the real check, since screenshot() also returns true when writing
        // fails, as the end of this test shows. The 4 asks for RGBA whatever the PNG holds, which
        // the index below relies on.
        stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        EXPECT_GT(data[(size_t(kH / 2) * kW + kW / 2) * 4], 200) << level;
        stbi_image_free(data);
    }
    std::filesystem::remove(file);
    EXPECT_TRUE(engine.screenshot("/nonexistent-dir/x.png"));  // tried: the failure is logged
    EXPECT_TRUE(engine.log().contains("cannot be written"));
}

}  // namespace
}  // namespace engine

// The demo scene's 3D part as the game draws it: content's modules on an offscreen GL
// context, a screenshot, and the pixels where known primitives, the sky, sunlit ground and
// a shadow must be.
#include "content/demo/Demo.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"

// Under AddressSanitizer: Mesa's GL driver (loaded at run time) keeps dynamic thread-local
// storage that the sanitizer's __tls_get_addr tracking trips over when the leak check stops
// the process at exit. Ignored in builds without the sanitizer.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

namespace content::demo {
namespace {

using namespace engine;

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

TEST(DemoScene, TheScreenshotShowsLitPrimitivesTheSkyAndAShadow) {
    Engine e;
    e.log().setEcho(false);
    registerScenes(e.scenes());
    e.scenes().add("Demo world", buildWorld);  // without the UI over it
    SystemSettings settings;
    settings.pictures = true;
    installSystems(e, settings);
    const Window* window = e.system<Window>();
    if (!window || !window->glContext()) GTEST_SKIP() << "no offscreen GL context here";
    ASSERT_TRUE(e.loadSceneNow("Demo world"));
    for (int i = 0; i < 20; ++i)
        e.frame(1.0f / 30);

    const auto file = std::filesystem::temp_directory_path() /
                      ("kestrel-demo-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(e.screenshot(file.string()));
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    std::vector<uint8_t> px(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    std::filesystem::remove(file);
    ASSERT_EQ(w, Window::kDefaultWidth);
    ASSERT_EQ(h, Window::kDefaultHeight);

    const Camera* cam = Camera::main(e);
    ASSERT_NE(cam, nullptr);
    // A world point's pixel: screen y runs up, picture rows down.
    auto at = [&](const Vec3& world) {
        const Vec3 s = cam->worldToScreenPoint(world);
        const int x = int(s.x), y = h - 1 - int(s.y);
        EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << "off screen";
        const uint8_t* p =
            &px[(size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))) *
                4];
        return Rgb{p[0], p[1], p[2]};
    };

    std::set<int> colours;
    for (size_t i = 0; i < px.size(); i += 4 * 97)
        colours.insert(px[i] >> 3 << 10 | px[i + 1] >> 3 << 5 | px[i + 2] >> 3);
    EXPECT_GT(colours.size(), 40u) << "the picture is nearly blank";

    const Rgb box = at(kRedBoxCentre + Vec3{0, 0, -1});  // the face towards the camera
    EXPECT_GT(box.r, 110);
    EXPECT_GT(box.r, 2 * box.g);
    EXPECT_GT(box.r, 2 * box.b);

    const Rgb sphere = at({-3, 1, -0.3f});  // the blue sphere's near side
    EXPECT_GT(sphere.b, sphere.r + 50);

    const uint8_t* skyPx = &px[(size_t(10) * size_t(w) + size_t(w / 2)) * 4];
    const Rgb sky{skyPx[0], skyPx[1], skyPx[2]};
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.sum(), 3 * 150);

    const Rgb lit = at(kLitGround), shadow = at(kShadowedGround);
    EXPECT_GT(lit.g, lit.r);
    EXPECT_GT(lit.g, lit.b);
    EXPECT_LT(shadow.sum(), lit.sum() * 7 / 10) << "no shadow behind the red box";
    EXPECT_GT(shadow.g, shadow.b);  // still ground, only darker
}

}  // namespace
}  // namespace content::demo

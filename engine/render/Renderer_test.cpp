/*
 * Runs whole engine frames with a recording back end in place of GL and checks the command list
 * that each frame leaves there. A test builds a small scene, runs a frame and follows index spans
 * through flat arrays: a pass points at batches, blended draws and lights, and a batch points at
 * its instances. The components and the quality level are the inputs, so a test changes one of
 * them and draws again to see its effect. Results are read by reference from the back end, so a
 * test finishes with one frame before it runs the next.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MobileDepthOfField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenFade.h"

namespace engine {
namespace {

/// An engine with a renderer on a recording back end and a camera at the origin looking
/// along +Z.
struct RendererTest : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so scenes, sources and quality levels do not
    // carry over.
    Engine engine;
    Renderer* renderer = nullptr;
    // Owned by the renderer after SetUp. Setting another back end would leave this pointer
    // dangling.
    RecordingBackend* backend = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        // Silences the output only: lines are still stored, and tests look them up with
        // contains().
        engine.log().setEcho(false);
        // With a null window there is no GL context, so the renderer records nothing until the
        // back end below is set.
        renderer = &engine.addSystem<Renderer>(engine, nullptr);
        auto b = std::make_unique<RecordingBackend>();
        // The raw pointer must be taken before the move, which empties `b`.
        backend = b.get();
        renderer->setBackend(std::move(b));
        GameObject& g = engine.createObject("Cam");
        g.setTag("MainCamera");
        camera = &g.addComponent<Camera>();
    }
    // Returns the component, so that a test can go on to change its material, layer or shadow mode
    // before the first frame is drawn.
    MeshRenderer& box(const Vec3& at, const Color& c = Color::white(), const char* name = "Box") {
        GameObject& g = engine.createObject(name);
        g.transform().setPosition(at);
        auto& r = g.addComponent<MeshRenderer>(PrimitiveType::Box);
        r.material().color = c;
        return r;
    }
    const RenderCommandList& frame() {
        engine.frame(1.0f / 30);
        return backend->last();
    }
    // Counts opaque instances only. Blended draws and shadow batches have spans of their own, so a
    // transparent box adds nothing here.
    size_t instancesIn(const RenderCommandList& f, const CameraPass& p) {
        size_t n = 0;
        for (uint32_t i = 0; i < p.opaque.count; ++i)
            n += f.meshBatches[p.opaque.first + i].instances.count;
        return n;
    }
};

TEST_F(RendererTest, CullsWhatTheCameraCannotSee) {
    box({0, 0, 10}, Color::white(), "Ahead");
    box({0, 0, -10}, Color::white(), "Behind");
    box({200, 0, 10}, Color::white(), "Aside");
    // The other two misses fall outside the sides of the view; this one lies straight ahead and
    // only the far plane can reject it.
    box({0, 0, 2000}, Color::white(), "Beyond far");
    const RenderCommandList& f = frame();
    ASSERT_EQ(f.passes.size(), 1u);
    EXPECT_EQ(instancesIn(f, f.passes[0]), 1u);
    // m[14] is the z of the translation, so 10 shows that the one survivor is the box ahead and
    // not one of the others.
    EXPECT_NEAR(f.instances[0].model.m[14], 10, 1e-5f);
}

TEST_F(RendererTest, BatchesInstancesOfOneMeshAndMaterialState) {
    // Colour is stored per instance, so alternating red and blue leaves these ten in one batch.
    // Texture and lighting belong to the batch, so each box below that changes one of them needs
    // its own.
    for (int i = 0; i < 10; ++i)
        box({float(i) - 5, 0, 10}, i % 2 ? Color::red() : Color::blue());  // colours batch
    auto tex = std::make_shared<Texture>(2, 2);
    box({0, 2, 10}).material().texture = tex;
    box({0, 3, 10}).material().lit = false;
    GameObject& s = engine.createObject("Sphere");
    s.transform().setPosition({2, 2, 10});
    s.addComponent<MeshRenderer>(PrimitiveType::Sphere);
    const RenderCommandList& f = frame();
    const CameraPass& p = f.passes[0];
    ASSERT_EQ(p.opaque.count, 4u);  // plain boxes, textured box, unlit box, sphere
    size_t biggest = 0;
    for (uint32_t i = 0; i < p.opaque.count; ++i)
        biggest = std::max<size_t>(biggest, f.meshBatches[p.opaque.first + i].instances.count);
    EXPECT_EQ(biggest, 10u);
    // Meshes are listed once per frame however many batches use them: three batches share the box,
    // and the sphere is the second entry.
    EXPECT_EQ(f.meshes.size(), 2u);
    EXPECT_EQ(f.textures.size(), 1u);
}

// Inside a batch the nearest draw first; at equal depths in the order they were enabled, so
// a frame is recorded alike every time (many items, where a sort would shuffle ties).
TEST_F(RendererTest, InstancesRunNearestFirstAndTiesKeepTheirOrder) {
    constexpr int kPerRow = 40;
    // The far row is enabled first, so enabling order alone would fail. Boxes in a row share z but
    // not their distance to the camera, so the ties hold only if depth is measured along the view
    // axis.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kPerRow; ++i)
            box({float(i % 8) - 4, float(i / 8) - 2, row ? 10.0f : 20.0f},
                {float(i) / kPerRow, float(row), 0, 1});
    const RenderCommandList& f = frame();
    ASSERT_EQ(f.passes[0].opaque.count, 1u);
    const MeshBatch& b = f.meshBatches[f.passes[0].opaque.first];
    ASSERT_EQ(b.instances.count, 2u * kPerRow);
    for (int k = 0; k < 2 * kPerRow; ++k) {
        const MeshInstance& inst = f.instances[b.instances.first + uint32_t(k)];
        EXPECT_EQ(inst.model.m[14], k < kPerRow ? 10.0f : 20.0f) << k;
        // Red holds the box's number within its row. For k = 45 the box comes from the far row
        // with i = 5, so z is 20 and red is 5 / 40 = 0.125.
        EXPECT_NEAR(inst.color.r, float(k % kPerRow) / kPerRow, 1e-6f) << k;
    }
}

TEST_F(RendererTest, LayersDisabledRenderersAndShadowOnlyCastersStayOut) {
    box({0, 0, 10}).gameObject().setLayer(5);
    box({1, 0, 10}).setEnabled(false);
    box({2, 0, 10}).shadowCasting = ShadowCasting::ShadowsOnly;
    box({3, 0, 10}).gameObject().setActive(false);
    // Clearing bit 5 hides the first box alone. The other three stay out for reasons of their own,
    // so a full mask brings back exactly one instance.
    camera->cullingMask = ~(1u << 5);
    const RenderCommandList& f = frame();
    EXPECT_EQ(instancesIn(f, f.passes[0]), 0u);
    camera->cullingMask = ~0u;
    EXPECT_EQ(instancesIn(frame(), backend->last().passes[0]), 1u);
}

TEST_F(RendererTest, TheShadowMapFollowsTheSunAndTheQualityLevel) {
    GameObject& sun = engine.createObject("Sun");
    sun.transform().setEulerAngles({50, 0, 0});
    auto& light = sun.addComponent<Light>();
    light.shadows = ShadowQuality::Soft;
    box({0, 0, 10});
    // The camera skips this box but the shadow map takes it; the next box is the reverse. With the
    // plain box that makes two casters.
    box({1, 0, 10}).shadowCasting = ShadowCasting::ShadowsOnly;
    box({2, 0, 10}).shadowCasting = ShadowCasting::Off;

    renderer->quality().setLevel(2);
    const RenderCommandList& high = frame();
    ASSERT_TRUE(high.shadow.active);
    EXPECT_TRUE(high.shadow.soft);
    EXPECT_EQ(high.shadow.mapSize, QualitySettings::levels()[2].shadowMapSize);
    size_t casters = 0;
    for (uint32_t i = 0; i < high.shadow.batches.count; ++i)
        casters += high.meshBatches[high.shadow.batches.first + i].instances.count;
    EXPECT_EQ(casters, 2u);
    EXPECT_TRUE(high.passes[0].shadows);
    ASSERT_EQ(high.passes[0].lights.count, 1u);
    EXPECT_TRUE(high.lights[high.passes[0].lights.first].castsShadows);

    // The light still asks for soft shadows, so the hard result comes from the quality level,
    // which limits what a light may have.
    renderer->quality().setLevel(1);
    EXPECT_FALSE(frame().shadow.soft);
    renderer->quality().setLevel(0);
    const RenderCommandList& low = frame();
    EXPECT_FALSE(low.shadow.active);
    EXPECT_LT(low.renderScale, 1);
    // Back at the level that gave shadows before, the light's own setting is now enough to turn
    // them off: both have to allow them.
    light.shadows = ShadowQuality::None;
    renderer->quality().setLevel(2);
    EXPECT_FALSE(frame().shadow.active);
}

// Round primitives far away draw with fewer triangles, by the pixels they cover: how far and
// how large they are, the camera's field of view, the render scale; in the shadow map by
// its texels, wherever the camera is.
TEST_F(RendererTest, FarRoundPrimitivesDrawCoarser) {
    const auto sphere = Mesh::primitive(PrimitiveType::Sphere);
    // Levels are compared by address, so this relies on primitive() and coarser() returning the
    // same shared mesh on each call.
    const Mesh* levels[] = {sphere.get(), sphere->coarser().get(),
                            sphere->coarser()->coarser().get()};
    struct FarCase {
        const char* what;
        float distance, size, fieldOfView;
        int quality;
        int level;
    };
    // What counts is size / (2 * distance * tan(fieldOfView / 2)), times the render scale. At 60
    // degrees a size of 1 gives about 17% at distance 5, 1.4% at 60 and 0.36% at 240. At 240, a
    // size of 20 gives 7.2% and a 4 degree view gives 6%, so both return to full detail. The last
    // two cases share 4.3% and differ only in render scale.
    const FarCase cases[] = {
        {"near", 5, 1, 60, 2, 0},
        {"far", 60, 1, 60, 2, 1},
        {"farther", 240, 1, 60, 2, 2},
        {"far and large", 240, 20, 60, 2, 0},
        {"far through a zoom", 240, 1, 4, 2, 0},
        {"near at a smaller render scale", 20, 1, 60, 0, 1},
        {"near at full scale", 20, 1, 60, 2, 0},
    };
    GameObject& g = engine.createObject("Sphere");
    auto& r = g.addComponent<MeshRenderer>(PrimitiveType::Sphere);
    for (const FarCase& c : cases) {
        g.transform().setPosition({0, 0, c.distance});
        g.transform().setLocalScale(Vec3::one() * c.size);
        camera->fieldOfView = c.fieldOfView;
        // Keeps the far plane well behind the spheres at 240, which would otherwise depend on the
        // camera's default.
        camera->farClipPlane = 1000;
        renderer->quality().setLevel(c.quality);
        const RenderCommandList& f = frame();
        ASSERT_EQ(f.passes[0].opaque.count, 1u) << c.what;
        EXPECT_EQ(f.meshes[f.meshBatches[f.passes[0].opaque.first].mesh].get(), levels[c.level])
            << c.what;
    }
    EXPECT_EQ(r.mesh, sphere);  // the renderer's own mesh stays what content gave it

    // A unit sphere beside the camera covers few texels of a shadow map that spans the view.
    engine.createObject("Sun").addComponent<Light>().shadows = ShadowQuality::Hard;
    // The loop ends with the sphere at 20. Distance 5 is the first case again, so the camera must
    // draw level 0 while the shadow map picks its own level in the same frame.
    g.transform().setPosition({0, 0, 5});
    g.transform().setLocalScale(Vec3::one());
    camera->fieldOfView = 60;
    renderer->quality().setLevel(2);
    const RenderCommandList& f = frame();
    ASSERT_EQ(f.shadow.batches.count, 1u);
    EXPECT_EQ(f.meshes[f.meshBatches[f.passes[0].opaque.first].mesh].get(), levels[0]);
    // Only "not the finest" is checked, as the exact level depends on the shadow map's size.
    EXPECT_NE(f.meshes[f.meshBatches[f.shadow.batches.first].mesh].get(), levels[0]);
}

TEST_F(RendererTest, QualityLevelsAreClampedWithALogLine) {
    renderer->quality().setLevel(99);
    // Levels count from 0, so the last valid one is levelCount() - 1.
    EXPECT_EQ(renderer->quality().level(), QualitySettings::levelCount() - 1);
    EXPECT_TRUE(engine.log().contains("quality level 99 does not exist"));
    renderer->quality().setLevel(-3);
    EXPECT_EQ(renderer->quality().level(), 0);
}

TEST_F(RendererTest, PointLightsAreTheNearestInViewUpToTheLevelsCount) {
    renderer->quality().setLevel(0);  // one pixel light besides the sun
    // The lamp at 30 is enabled before the nearer one at 8, so taking the first in the list would
    // fail. The lamp at -50 reaches only to -45 and cannot light anything in view.
    for (float z : {30.0f, 8.0f, -50.0f}) {
        GameObject& g = engine.createObject("Lamp");
        g.transform().setPosition({0, 0, z});
        auto& l = g.addComponent<Light>();
        l.type = LightType::Point;
        l.range = 5;
    }
    // Added last, yet expected first in the pass: the sun does not compete with the lamps for the
    // single pixel light.
    engine.createObject("Sun").addComponent<Light>();
    const RenderCommandList& f = frame();
    const CameraPass& p = f.passes[0];
    ASSERT_EQ(p.lights.count, 2u);
    EXPECT_EQ(f.lights[p.lights.first].type, LightType::Directional);
    EXPECT_NEAR(f.lights[p.lights.first + 1].position.z, 8, 1e-5f);
}

TEST_F(RendererTest, CamerasDrawTexturesFirstThenByDepth) {
    GameObject& g2 = engine.createObject("Weapon cam");
    auto& weapon = g2.addComponent<Camera>();
    weapon.depth = 1;
    weapon.clearFlags = Camera::ClearFlags::DepthOnly;
    GameObject& g3 = engine.createObject("Scope cam");
    auto& scope = g3.addComponent<Camera>();
    // By depth alone this camera would draw last. Its target texture moves it to the front, so the
    // picture is ready before the screen passes run.
    scope.depth = 5;
    scope.targetTexture = std::make_shared<RenderTexture>(128, 128);
    const RenderCommandList& f = frame();
    ASSERT_EQ(f.passes.size(), 3u);
    EXPECT_GE(f.passes[0].target, 0);
    EXPECT_EQ(f.passes[0].targetSize.x, 128);
    // The clear flags tell the two screen cameras apart: the fixture's camera clears to the sky,
    // and the weapon camera at depth 1 follows and keeps the colour already drawn.
    EXPECT_EQ(f.passes[1].clear, Camera::ClearFlags::Sky);
    EXPECT_EQ(f.passes[2].clear, Camera::ClearFlags::DepthOnly);
}

TEST_F(RendererTest, BlendedDrawsRunFarthestFirst) {
    for (float z : {5.0f, 20.0f, 12.0f}) {
        auto& r = box({0, 0, z});
        r.material().blend = BlendMode::Transparent;
        r.material().color.a = 0.5f;
    }
    GameObject& g = engine.createObject("Puff");
    g.transform().setPosition({0, 0, 16});
    auto& ps = g.addComponent<ParticleSystem>();
    // No steady emission and no starting speed, so emit(3) alone decides how many particles there
    // are, and they stay around z = 16.
    ps.rateOverTime = 0;
    ps.startSpeed = 0;
    ps.emit(3);
    const RenderCommandList& f = frame();
    const CameraPass& p = f.passes[0];
    EXPECT_EQ(p.opaque.count, 0u);
    // Three boxes and one draw for the whole particle system, which has to be sorted in between
    // the boxes at 20 and 12.
    ASSERT_EQ(p.blended.count, 4u);
    std::vector<float> depths;
    for (uint32_t i = 0; i < p.blended.count; ++i) {
        const BlendedDraw& d = f.blendedDraws[p.blended.first + i];
        // The kind decides which array the index refers to: mesh batches or world batches.
        if (d.kind == BlendedDraw::Kind::Mesh) {
            depths.push_back(f.instances[f.meshBatches[d.index].instances.first].model.m[14]);
        } else {
            const WorldBatch& w = f.worldBatches[d.index];
            // Each quad is two triangles, so 3 * 6 = 18 indices.
            EXPECT_EQ(w.indices.count, 18u);  // three particle quads
            depths.push_back(f.worldVertices[f.worldIndices[w.indices.first]].position.z);
        }
    }
    ASSERT_EQ(depths.size(), 4u);
    // The tolerance is for the particles: their depth is read from one corner of one quad, while a
    // box gives its exact position.
    EXPECT_NEAR(depths[0], 20, 0.6f);
    EXPECT_NEAR(depths[1], 16, 0.6f);
    EXPECT_NEAR(depths[2], 12, 0.6f);
    EXPECT_NEAR(depths[3], 5, 0.6f);
}

TEST_F(RendererTest, SourcesRunInOrderAndCanBeRemoved) {
    std::vector<int> calls;
    Vec2 seenSize;
    int worldCalls = 0;
    // The sources hold references to the locals above and stay registered, so no frame may run
    // after the test body ends.
    renderer->addOverlaySource([&](DrawList2D& l, Vec2 size) {
        calls.push_back(1);
        seenSize = size;
        l.addQuad(nullptr, {0, 0}, {10, 10}, {}, {1, 1}, Color::white());
    });
    auto second = renderer->addOverlaySource([&](DrawList2D&, Vec2) { calls.push_back(2); });
    renderer->addWorldSource([&](WorldDrawList& w, const Camera& c) {
        ++worldCalls;
        EXPECT_EQ(&c, camera);
        const Vec3 q[4] = {{0, 1, 5}, {1, 1, 5}, {1, 0, 5}, {0, 0, 5}};
        w.addQuad(nullptr, q, {0, 0}, {1, 1}, Color::white());
    });
    const RenderCommandList& f = frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // The size used when there is no window.
    EXPECT_EQ(seenSize, (Vec2{1280, 720}));
    EXPECT_EQ(f.overlay.commands().size(), 1u);
    // World sources run once per camera, and this scene has one. Their triangles arrive in that
    // camera's blended draws.
    EXPECT_EQ(worldCalls, 1);
    EXPECT_EQ(f.passes[0].blended.count, 1u);
    renderer->removeSource(second);
    calls.clear();
    frame();
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(RendererTest, DebugLinesOnlyWhileShown) {
    int asked = 0;
    renderer->addDebugLineSource([&](std::vector<DebugLine>& out) {
        ++asked;
        out.push_back({{0, 0, 5}, {1, 0, 5}, Color::green()});
    });
    // Added while lines are hidden, so it is dropped with its frame. If it were kept, the first
    // visible frame would hold six vertices instead of four.
    renderer->drawDebugLine({{0, 0, 5}, {0, 1, 5}, Color::red()});
    EXPECT_EQ(frame().lineVertices.size(), 0u);
    EXPECT_EQ(asked, 0);
    renderer->setDebugLinesVisible(true);
    renderer->drawDebugLine({{0, 0, 5}, {0, 1, 5}, Color::red()});
    // Two vertices per line: one line from the source and one added for this frame.
    EXPECT_EQ(frame().lineVertices.size(), 4u);
    EXPECT_EQ(frame().lineVertices.size(), 2u);  // the one-frame line is gone
    EXPECT_EQ(asked, 2);
}

TEST_F(RendererTest, SceneSettingsAndImageEffectsReachThePass) {
    auto& s = engine.createObject("Settings").addComponent<RenderSettings>();
    s.fog = true;
    s.fogStartDistance = 10;
    s.fogEndDistance = 5;  // ends before it starts: kept just past the start
    s.ambientLight = Color::red();
    auto& dof = camera->gameObject().addComponent<DepthOfField>();
    // Both effects are enabled on one camera, but a pass carries a single one. DepthOfField wins,
    // and the mobile one takes over when it is disabled.
    camera->gameObject().addComponent<MobileDepthOfField>();
    const CameraPass p = frame().passes[0];
    EXPECT_TRUE(p.fog);
    // Linear fog divides by the distance between start and end, so that must stay above zero.
    EXPECT_GT(p.fogEnd, p.fogStart);
    EXPECT_EQ(p.ambient, Color::red());
    EXPECT_EQ(p.post.kind, PostEffectKind::DepthOfField);
    dof.setEnabled(false);
    EXPECT_EQ(frame().passes[0].post.kind, PostEffectKind::MobileDepthOfField);
    renderer->quality().setLevel(0);  // the lowest level has no image effects
    EXPECT_EQ(frame().passes[0].post.kind, PostEffectKind::None);
}

TEST_F(RendererTest, AScreenFadeCoversTheScreenOnTheRealClock) {
    auto& fade = engine.createObject("Fade").addComponent<ScreenFade>();
    // Stops game time, so the fade can only advance if it counts unscaled frame time.
    engine.time().setTimeScale(0);
    fade.fadeTo(1, 0.5f);
    for (int i = 0; i < 8; ++i)
        frame();  // 8 / 30 s
    // 8 frames at 1/30 s are 0.267 s of a 0.5 s fade, so alpha is about 0.53.
    EXPECT_NEAR(fade.alpha, 8.0f / 30 / 0.5f, 0.02f);
    const DrawList2D& o = frame().overlay;
    ASSERT_EQ(o.commands().size(), 1u);
    // The corner opposite the origin, so the quad spans the full 1280 by 720.
    EXPECT_EQ(o.vertices()[1].position, (Vec2{1280, 720}));
    // With these, 19 frames or 0.63 s have passed. That is beyond the 0.5 s, so alpha must stop at
    // exactly 1.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_FLOAT_EQ(fade.alpha, 1);
    EXPECT_FALSE(fade.fading());
    fade.setEnabled(false);
    EXPECT_TRUE(frame().overlay.empty());
}

TEST_F(RendererTest, NothingIsDrawnInTheBackground) {
    frame();
    const int64_t drawn = backend->frames();
    engine.setPaused(true);
    frame();
    EXPECT_EQ(backend->frames(), drawn);
    engine.setPaused(false);
    frame();
    // Exactly one more: the frame skipped in the background is not made up for later.
    EXPECT_EQ(backend->frames(), drawn + 1);
}

// Uses no fixture, because SetUp would install a back end.
TEST(RendererHeadless, WithoutABackEndNothingIsRecordedOrAsked) {
    Engine e;
    e.log().setEcho(false);
    auto& r = e.addSystem<Renderer>(e, nullptr);
    int asked = 0;
    r.addOverlaySource([&](DrawList2D&, Vec2) { ++asked; });
    e.createObject("Cam").addComponent<Camera>();
    e.frame(1.0f / 30);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(r.lastFrame().passes.empty());
    EXPECT_FALSE(e.screenshot("/nonexistent/x.png"));
    // The path could not be written either, so the log line is what shows that the missing back
    // end was the reason.
    EXPECT_TRUE(e.log().contains("nothing renders"));
    // Components made before the renderer join when it comes.
    Engine late;
    late.log().setEcho(false);
    late.createObject("Cam").addComponent<Camera>();
    late.createObject("Box").addComponent<MeshRenderer>(PrimitiveType::Box);
    auto& lr = late.addSystem<Renderer>(late, nullptr);
    // No frame has run on this engine, so the components must have joined while the system was
    // being added.
    EXPECT_EQ(lr.cameras().size(), 1u);
    EXPECT_EQ(lr.renderables().size(), 1u);
}

}  // namespace
}  // namespace engine

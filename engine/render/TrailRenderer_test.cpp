/*
 * Runs trails and lines inside a real engine, stepping frames by a fixed time. The trail test
 * counts points as the object moves, rests and is copied; the line test reads the vertices and
 * indices that a recording backend received.
 */
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr float kDt = 0.1f;

TEST(TrailRenderer, LeavesPointsAsItMovesAndForgetsOldOnes) {
    Engine e;
    e.log().setEcho(false);
    GameObject& g = e.createObject("Bullet");
    auto& trail = g.addComponent<TrailRenderer>();
    trail.lifetime = 0.35f;
    trail.minVertexDistance = 0.5f;
    // Each 1 unit step exceeds the 0.5 minimum, and after three frames the oldest point is about
    // 0.2 s old, under the 0.35 s lifetime.
    for (int i = 0; i < 3; ++i) {
        g.transform().translate({1, 0, 0});
        e.frame(kDt);
    }
    EXPECT_EQ(trail.positionCount(), 3);
    g.transform().translate({0.1f, 0, 0});  // closer than the minimum step
    e.frame(kDt);
    EXPECT_EQ(trail.positionCount(), 3);
    for (int i = 0; i < 3; ++i)
        e.frame(kDt);  // standing still: points age out
    // One point may remain: once the old ones expire, an emitting trail with no points leaves a
    // new one where it stands.
    EXPECT_LE(trail.positionCount(), 1);
    trail.clear();
    EXPECT_EQ(trail.positionCount(), 0);
    // A copy starts without the original's points.
    g.transform().translate({1, 0, 0});
    // Gives the original a point again, so that an empty copy proves something.
    e.frame(kDt);
    GameObject& copy = e.instantiate(g);
    EXPECT_EQ(copy.getComponent<TrailRenderer>()->positionCount(), 0);
}

TEST(LineRenderer, RefusesBadIndicesAndDrawsAStrip) {
    Engine e;
    e.log().setEcho(false);
    auto& r = e.addSystem<Renderer>(e, nullptr);
    auto b = std::make_unique<RecordingBackend>();
    // The raw pointer is taken before ownership moves to the renderer, to read the recorded frame
    // later.
    RecordingBackend* backend = b.get();
    r.setBackend(std::move(b));
    e.createObject("Cam").addComponent<Camera>();
    auto& line = e.createObject("Line").addComponent<LineRenderer>();
    line.setPosition(0, {0, 0, 5});
    EXPECT_TRUE(e.log().contains("no position 0 of 0"));
    line.setPositions({{-1, 0, 5}, {0, 1, 5}, {1, 0, 5}});
    // A negative count must empty the line, not wrap to a huge size.
    line.setPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);
    line.setPositions({{-1, 0, 5}, {0, 1, 5}, {1, 0, 5}});
    e.frame(kDt);
    const RenderCommandList& f = backend->last();
    ASSERT_EQ(f.passes[0].blended.count, 1u);
    EXPECT_EQ(f.worldIndices.size(), 12u);  // two segments, two triangles each
    // Three points, two vertices each.
    EXPECT_EQ(f.worldVertices.size(), 6u);
}

}  // namespace
}  // namespace engine

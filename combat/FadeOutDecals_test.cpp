// Bullet marks: visible, fading, then back in the pool.
#include "combat/FadeOutDecals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/PoolTestWorld.h"
#include "engine/core/math/Random.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

class FadeOutDecalsTest : public testing::PoolTest {
protected:
    static constexpr int kMarks = 12;

    void SetUp() override {
        registry = [](engine::Scene& s, YoltObjectPool& p) {
            engine::GameObject& mark = s.createTemplate("BulletMark");
            engine::GameObject& decal = s.create("Decal", &mark);
            decal.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Quad);
            decal.addComponent<FadeOutDecals>();
            p.objRegistry = {entry(nullptr, 0), entry(&mark, kMarks)};
        };
        load();
    }
};

TEST_F(FadeOutDecalsTest, AMarkShowsTenSecondsFadesInOneAndReturnsAtTwenty) {
    engine::GameObject* mark = pool().SpawnPooledObj(1, {1, 2, 3}, engine::Quat::identity());
    ASSERT_NE(mark, nullptr);
    engine::GameObject& holder = engine.createObject("Wall");
    mark->setParent(&holder);
    auto* decal = mark->child(0)->getComponent<FadeOutDecals>();
    auto* renderer = mark->child(0)->getComponent<engine::MeshRenderer>();
    renderer->material().color.a = 0;  // left faded by an earlier use
    decal->InitializeDecal();
    EXPECT_FLOAT_EQ(renderer->material().color.a, 1);

    struct Check {
        float at;  ///< s since the mark was placed
        float alpha;
        bool active;
    };
    const Check checks[] = {{9.8f, 1, true},
                            {10.5f, 0.5f, true},
                            {11.2f, 0, true},
                            {19.8f, 0, true},
                            {20.2f, 0, false}};
    float now = 0;
    for (const Check& c : checks) {
        seconds(c.at - now);
        now = c.at;
        EXPECT_NEAR(renderer->material().color.a, c.alpha, 0.06f) << "at " << c.at;
        EXPECT_EQ(mark->activeSelf(), c.active) << "at " << c.at;
    }
    EXPECT_EQ(mark->parent(), poolObj);
}

// Seeded marks of different lengths, placed at different times, some started at once as the
// range's benchmark does, some copied from a mark already under way, through time-scale
// changes and a pause: every frame each mark's alpha and state match the rule worked out
// here from the frame's clock (visible until startTime, then down by the frame time to 0,
// back to the pool markDuration seconds after startTime).
TEST_F(FadeOutDecalsTest, SeededMarksFollowTheClockFrameByFrame) {
    struct Model {
        FadeOutDecals* decal;
        engine::MeshRenderer* renderer;
        engine::GameObject* holder;
        float alpha = 1;
        bool active = true;
    };
    std::vector<Model> marks;
    engine::Random rng(20261228);
    const float scales[] = {1, 0.5f, 0, 2, 1};
    for (int frame = 0; frame < 900; ++frame) {
        if (frame % 180 == 0) engine.time().setTimeScale(scales[(frame / 180) % 5]);
        if (frame % 23 == 0) {
            engine::GameObject* m =
                pool().SpawnPooledObj(1, {rng.range(-2.f, 2.f), 1, 3}, engine::Quat::identity());
            ASSERT_NE(m, nullptr);
            auto* decal = m->child(0)->getComponent<FadeOutDecals>();
            decal->markDuration = rng.range(1, 4);
            decal->InitializeDecal();
            if (rng.value() < 0.5f) decal->startTime = engine.time().time();  // fading at once
            // The ring hands out a copy that may still be in use: that mark starts over.
            std::erase_if(marks, [&](const Model& k) { return k.holder == m; });
            marks.push_back({decal, m->child(0)->getComponent<engine::MeshRenderer>(), m});
        }
        if (frame == 400) {
            // A copy of a mark under way carries its state on from there.
            const Model& from = marks.back();
            ASSERT_TRUE(from.active);
            engine::GameObject& copy = engine.instantiate(*from.holder);
            marks.push_back({copy.child(0)->getComponent<FadeOutDecals>(),
                             copy.child(0)->getComponent<engine::MeshRenderer>(), &copy, from.alpha,
                             from.active});
        }
        engine.frame(kFrame);
        const engine::Time& clock = engine.time();
        const float now = clock.time();
        for (Model& k : marks) {
            if (!k.active || now <= k.decal->startTime) continue;
            if (k.alpha > 0) k.alpha = std::max(0.f, k.alpha - clock.deltaTime());
            if (now - k.decal->startTime > float(k.decal->markDuration)) k.active = false;
        }
        for (const Model& k : marks) {
            ASSERT_EQ(k.holder->activeSelf(), k.active) << "frame " << frame;
            ASSERT_EQ(k.renderer->material().color.a, k.alpha) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace game

// Bullet marks: visible, fading, then back in the pool.
#include "combat/FadeOutDecals.h"

#include <gtest/gtest.h>

#include "combat/PoolTestWorld.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

class FadeOutDecalsTest : public testing::PoolTest {
protected:
    void SetUp() override {
        registry = [](engine::Scene& s, YoltObjectPool& p) {
            engine::GameObject& mark = s.createTemplate("BulletMark");
            engine::GameObject& decal = s.create("Decal", &mark);
            decal.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Quad);
            decal.addComponent<FadeOutDecals>();
            p.objRegistry = {entry(nullptr, 0), entry(&mark, 2)};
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

}  // namespace
}  // namespace game

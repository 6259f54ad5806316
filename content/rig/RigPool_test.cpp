// The rig's pool: a grenade handed out of its grenade entry goes off once its fuse has run.
#include "content/rig/RigPool.h"

#include <gtest/gtest.h>

#include "combat/ExplosiveObject.h"
#include "combat/GrenadeObject.h"
#include "combat/YoltObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace content::rig {
namespace {

TEST(RigPool, APooledGrenadeGoesOffWhenItsFuseHasRun) {
    engine::Engine e;
    e.log().setEcho(false);
    game::YoltObjectPool* pool = nullptr;
    e.scenes().add("P", [&](engine::Scene& s) {
        pool = addObjectPool(s).getComponent<game::YoltObjectPool>();
    });
    ASSERT_TRUE(e.loadSceneNow("P"));
    e.frame(1.0f / 30);
    engine::GameObject* g = pool->SpawnPooledObj(kPoolGrenade, {0, 1, 0}, {});
    ASSERT_NE(g, nullptr);
    auto* fuse = g->getComponent<game::GrenadeObject>();
    auto* boom = g->getComponent<game::ExplosiveObject>();
    ASSERT_NE(fuse, nullptr);
    ASSERT_NE(boom, nullptr);
    EXPECT_FALSE(e.log().contains("no ExplosiveObject"));
    fuse->fuseTimeAmt = 0.5f;  // as the throwing weapon writes it on release
    for (int i = 0; i < 12; ++i)
        e.frame(1.0f / 30);
    EXPECT_GT(boom->hitPoints, 0) << "0.4 s: still in flight";
    for (int i = 0; i < 6; ++i)
        e.frame(1.0f / 30);
    EXPECT_LT(boom->hitPoints, 0) << "0.6 s: gone off";
}

}  // namespace
}  // namespace content::rig

// The blast range's contract with its scripts: "RPG" in the hands and "GrenadeLauncher" next;
// the soldiers' distances from where a rocket from the spawn bursts, on ledges at its height,
// "BlastCovered" behind the wall; a rocket fired from the spawn bursting there and going back
// to the pool, and a slug lobbed from the launcher bursting on the ground and doing the same.
#include "content/blast/BlastRange.h"

#include <gtest/gtest.h>

#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/YoltObjectPool.h"
#include "content/rig/RigPool.h"
#include "content/testing/GameWorld.h"
#include "enemies/CharacterStats.h"
#include "engine/physics/PhysicsWorld.h"

namespace content::blast {
namespace {

using namespace engine;

struct Range : content::testing::GameWorld {
    Range() {
        EXPECT_TRUE(scene(build));
        seconds(1.2f);  // past the start's switch-in
    }
    Vec3 at(const char* name) { return engine.find(name)->transform().position(); }
    game::PlayerWeapons& inv() { return *game::PlayerWeapons::Instance.get(); }
    std::string held() { return inv().CurrentWeaponBehaviorComponent->gameObject().name(); }
    float health(const char* name) {
        return engine.find(name)->getComponent<game::CharacterStats>()->health;
    }
    /// Copies of pool entry `index` out in the scene.
    int lent(int index) {
        int n = 0;
        for (const auto& copy : game::YoltObjectPool::instance->entry(index)->pooledObjs)
            n += copy && copy->activeSelf();
        return n;
    }
};

TEST(BlastRange, TheSoldiersStandAtTheirDistancesFromTheBurstAtItsHeight) {
    Range r;
    for (const Log::Line& l : r.engine.log().last(Log::kRingLines))
        EXPECT_LT(l.level, Log::Level::Warning) << l.text;
    EXPECT_EQ(r.held(), "RPG");
    const Vec3 eye = r.at("FPS Camera/Main Camera");
    const Vec3 burst{0, eye.y, kWallFace - kBurstShort};
    struct Row {
        const char* name;
        float gap;
    } const rows[] = {{"BlastNear", kNearGap},
                      {"BlastMid", kMidGap},
                      {"BlastFar", kFarGap},
                      {"BlastCovered", kCoveredGap}};
    auto* physics = r.engine.system<PhysicsWorld>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Vec3 p = r.at(row.name);
        EXPECT_NEAR(Vec3::distance(p, burst), row.gap, 1e-3f);
        EXPECT_NEAR(p.y, eye.y, 1e-3f) << "at the rocket's height";
        if (row.gap != kCoveredGap) {
            EXPECT_GT(std::abs(p.x), 1) << "off its path";
        }
        const auto between = physics->linecast(p, burst, 1u);
        EXPECT_EQ(between.has_value(), row.name == std::string("BlastCovered"));
    }
    EXPECT_FLOAT_EQ(r.health("BlastMid"), kMidHealth);
}

TEST(BlastRange, ARocketFromTheSpawnBurstsOnTheWallAndGoesBackToThePool) {
    Range r;
    r.input.press("Fire");
    ASSERT_TRUE(r.until([&] { return r.lent(rig::kPoolRocket) == 1; }, 1));
    ASSERT_TRUE(r.until([&] { return r.lent(rig::kPoolRocket) == 0; }, 3));
    EXPECT_LE(r.health("BlastNear"), 0);
    EXPECT_NEAR(r.health("BlastMid"), kMidHealth - 200 * (1 - kMidGap / 7), 0.5f);
    EXPECT_FLOAT_EQ(r.health("BlastFar"), 100);
    EXPECT_FLOAT_EQ(r.health("BlastCovered"), 100);
}

TEST(BlastRange, TheNextWeaponIsTheLauncherWhoseSlugBurstsOnTheGround) {
    Range r;
    r.seconds(1.2f);  // the level's start holds switches back
    r.input.press("Select Next Weapon");
    ASSERT_TRUE(r.until([&] { return r.held() == "GrenadeLauncher"; }, 2));
    r.seconds(1);
    r.input.press("Fire");
    ASSERT_TRUE(r.until([&] { return r.lent(rig::kPoolSlug) == 1; }, 1));
    ASSERT_TRUE(r.until([&] { return r.lent(rig::kPoolSlug) == 0; }, 4)) << "it burst";
    EXPECT_NE(r.engine.find("LauncherBlast"), nullptr) << "its explosion";
}

}  // namespace
}  // namespace content::blast

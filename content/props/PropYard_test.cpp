// The prop yard's contract with its script: "LUGER" in the hands and the bow next, the
// barrels' spacing (B in A's blast, C beyond both, D behind a wall), the lantern hanging, the
// crate's arrows and the pool's barrels standing.
#include "content/props/PropYard.h"

#include <gtest/gtest.h>

#include "combat/ArrowObject.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/YoltObjectPool.h"
#include "content/props/Props.h"
#include "content/rig/RigPool.h"
#include "content/testing/GameWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace content::props {
namespace {

using namespace engine;

// EXPECT checks the build here because gtest's ASSERT macros return from the function they are in,
// which a constructor does not allow. A failed build is therefore recorded and the test body still
// runs.
struct Yard : content::testing::GameWorld {
    Yard() {
        EXPECT_TRUE(scene(build));
        seconds(1);  // past the start's switch-in
    }
    // The name must exist in the scene, since the found object is used without a null check.
    Vec3 at(const char* name) { return engine.find(name)->transform().position(); }
};

TEST(PropYard, ThePistolIsInTheHandsAndTheBowNext) {
    Yard y;
    // A line logged at Warning or above while the yard was built or ran its first second fails the
    // test, with its text as the message.
    for (const Log::Line& l : y.engine.log().last(Log::kRingLines))
        EXPECT_LT(l.level, Log::Level::Warning) << l.text;
    game::PlayerWeapons& inv = *game::PlayerWeapons::Instance.get();
    EXPECT_EQ(inv.CurrentWeaponBehaviorComponent->gameObject().name(), "LUGER");
    y.seconds(1.2f);  // the level's start holds switches back
    y.input.press("Select Next Weapon");
    ASSERT_TRUE(y.until(
        [&] { return inv.CurrentWeaponBehaviorComponent->gameObject().name() == "Bow"; }, 2));
}

TEST(PropYard, TheBowsArrowSticksInWhatItFliesAt) {
    Yard y;
    game::PlayerWeapons& inv = *game::PlayerWeapons::Instance.get();
    y.seconds(1.2f);
    y.input.press("Select Next Weapon");
    ASSERT_TRUE(y.until(
        [&] { return inv.CurrentWeaponBehaviorComponent->gameObject().name() == "Bow"; }, 2));
    // The bow gets a second in the hands before the draw starts.
    y.seconds(1);
    // A draw of a third: about 30 m/s, falling 0.7 m over the 11 m to the dock's face.
    y.input.each = [](Input& in) { in.setButton("Fire", true); };
    y.seconds(1);
    // Replacing the hook lets the button go. The search for a flying arrow starts only after this,
    // so the one-second hold above sets the draw.
    y.input.each = [](Input& in) { in.setButton("Fire", false); };
    game::MultiDimensionalPool* arrows = game::YoltObjectPool::instance->entry(rig::kPoolArrow);
    ASSERT_NE(arrows, nullptr);
    game::ArrowObject* flown = nullptr;
    ASSERT_TRUE(y.until(
        [&] {
            // Pool slots may be null or inactive, and both are skipped. An active arrow counts
            // only once its `hit` is set, so one still in flight keeps the wait going.
            for (const auto& copy : arrows->pooledObjs)
                if (copy && copy->activeSelf())
                    if (auto* a = copy->getComponent<game::ArrowObject>(); a && a->hit) flown = a;
            return flown != nullptr;
        },
        2));
    ASSERT_NE(flown->hitCol.get(), nullptr);
    EXPECT_EQ(flown->hitCol->gameObject().name(), "Loading Dock");
    // The dock's near face is at 19 - 16 / 2 = 11, and the arrow's origin must rest within 5 cm of
    // it.
    EXPECT_NEAR(flown->transform().position().z, kDockCentre.z - kDockSize.z / 2, 0.05f);
    EXPECT_EQ(flown->gameObject().tag(), "Usable") << "it can be collected";
}

TEST(PropYard, TheBarrelsStandSoThatOnlyBarrelBIsInBarrelAsBlast) {
    Yard y;
    const Vec3 a = y.at("BarrelA"), b = y.at("BarrelB"), c = y.at("BarrelC"), d = y.at("BarrelD");
    EXPECT_NEAR(a.x, 0, 1e-4f);
    EXPECT_NEAR(a.z, kBarrelAhead, 1e-4f);
    EXPECT_NEAR(Vec3::distance(a, b), 3, 1e-4f);
    EXPECT_NEAR(Vec3::distance(a, c), 8, 1e-4f);
    // B is 3 to the side and C is 8 behind, so they are sqrt(9 + 64), about 8.5, apart.
    EXPECT_GT(Vec3::distance(b, c), 7);
    EXPECT_NEAR(Vec3::distance(a, d), 2, 1e-4f);
    auto* physics = y.engine.system<PhysicsWorld>();
    // The ray starts at A's centre and its range is the gap to D's centre. Without the wall it
    // would meet D's side at about 1.7, so a hit alone proves nothing and the name is checked.
    auto hit = physics->raycast(a, d - a, 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Blast Wall");
    // The shot's line from the eye reaches BarrelA first.
    const Vec3 eye = y.engine.find("FPS Camera/Main Camera")->transform().position();
    // BarrelC stands on the same line at z = 23, within the ray's reach of z = 31, so this also
    // shows that A covers it.
    auto shot = physics->raycast({0, eye.y, 1}, Vec3::forward(), 30);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->gameObject->name(), "BarrelA");
}

TEST(PropYard, TheLanternHangsTheArrowsAreStuckAndThePoolsBarrelsStand) {
    Yard y;
    EXPECT_NEAR(y.at("Lantern").y, kLantern.y, 1e-3f) << "no gravity until it is hit";
    GameObject* crate = y.engine.find("Arrow Crate");
    ASSERT_NE(crate, nullptr);
    const auto arrows = crate->getComponentsInChildren<game::ArrowObject>();
    ASSERT_EQ(arrows.size(), 3u);
    for (const game::ArrowObject* a : arrows) {
        EXPECT_TRUE(a->hit);
        EXPECT_FALSE(a->falling);
    }
    game::MultiDimensionalPool* barrels = game::YoltObjectPool::instance->entry(rig::kPoolBarrel);
    ASSERT_NE(barrels, nullptr);
    int standing = 0;
    for (const auto& copy : barrels->pooledObjs)
        standing += copy && copy->activeSelf();
    EXPECT_EQ(standing, 2);
}

}  // namespace
}  // namespace content::props

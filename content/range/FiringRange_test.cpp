// The firing range's contract with the weapon tests and scripts: the rig on the firing line
// facing +Z with "LUGER" in the hands and every weapon held, the stone wall's face 15 m ahead
// of the player object, a surface of every kind the impact code knows, water over a target,
// props on the damage layers, a loose body, a trigger, a roof that shades the weapon, a sun
// and a pool whose every entry has its copies.
#include "content/range/FiringRange.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/CombatNames.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/YoltObjectPool.h"
#include "content/rig/RigNames.h"
#include "content/rig/RigPool.h"
#include "content/rig/RigWeapons.h"
#include "content/testing/GameWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"

namespace content::range {
namespace {

using namespace engine;

/// Shots see everything but the rig's own colliders (as the weapons' default mask does).
constexpr uint32_t kShotMask =
    ~((1u << game::layer::kPlayer) | (1u << 2) | (1u << game::layer::kLean));

struct Range : content::testing::GameWorld {
    Range() {
        EXPECT_TRUE(scene(build));
        seconds(1);  // past the start's switch-in
    }
    GameObject& player() { return *engine.find(rig::kPlayer); }
    game::PlayerWeapons& inventory() { return *game::PlayerWeapons::Instance.get(); }
    std::optional<RaycastHit> ray(const Vec3& from, const Vec3& dir, uint32_t mask = kShotMask) {
        return engine.system<PhysicsWorld>()->raycast(from, dir, 100, mask);
    }
};

TEST(FiringRange, TheRigStandsOnTheLineFacingTheWallWithEveryWeapon) {
    Range r;
    for (const Log::Line& l : r.engine.log().last(Log::kRingLines))
        EXPECT_LT(l.level, Log::Level::Warning) << l.text;
    const Transform& p = r.player().transform();
    EXPECT_NEAR((p.forward() - Vec3::forward()).length(), 0, 1e-4f);
    game::PlayerWeapons& inv = r.inventory();
    ASSERT_NE(inv.CurrentWeaponBehaviorComponent.get(), nullptr);
    EXPECT_EQ(inv.CurrentWeaponBehaviorComponent->gameObject().name(), "LUGER");
    EXPECT_EQ(inv.currentWeapon, rig::kStartWeapon);
    for (const rig::WeaponDef& def : rig::kRigWeapons) {
        const game::WeaponBehavior* w = inv.behaviourAt(def.slot);
        ASSERT_NE(w, nullptr) << def.name;
        // Selecting any other slot takes the grenade out of the hands (slot 0's rule).
        if (def.slot != rig::kGrenadeSlot) {
            EXPECT_TRUE(w->haveWeapon) << def.name;
        }
    }
    // The held weapon hangs under the pivot's first child, the part that pitches.
    GameObject* pivot = r.engine.find(rig::kWeaponPivot);
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(inv.CurrentWeaponBehaviorComponent->gameObject().parent(), pivot->child(0));
}

TEST(FiringRange, TheStoneWallsFaceIsFifteenMetresAheadOfThePlayer) {
    Range r;
    const Vec3 from = r.player().transform().position();
    auto hit = r.ray(from, Vec3::forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, game::tag::kStone);
    EXPECT_NEAR(hit->distance, kWallAhead, 1e-3f);
}

TEST(FiringRange, EverySurfaceOfTheImpactTableIsThere) {
    Range r;
    for (std::string_view tag :
         {game::tag::kStone, game::tag::kWood, game::tag::kMetal, game::tag::kDirt,
          game::tag::kGlass, game::tag::kFlesh, game::tag::kWater}) {
        bool solid = false;
        for (GameObject* g : r.engine.findAllWithTag(tag))
            solid |= g->getComponent<Collider>() && !g->getComponent<Collider>()->isTrigger();
        EXPECT_TRUE(solid) << tag;
    }
}

TEST(FiringRange, TheWaterSurfaceLiesOnItsLayerOverATarget) {
    Range r;
    const Vec3 above = kBasin + Vec3{0, 2, 0.3f};
    auto surface = r.ray(above, Vec3::down());
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->tag, game::tag::kWater);
    EXPECT_EQ(surface->layer, game::layer::kWaterSurface);
    EXPECT_NEAR(surface->point.y, kWaterSurfaceY + 0.01f, 0.02f);
    auto below =
        r.ray(surface->point, Vec3::down(), kShotMask & ~(1u << game::layer::kWaterSurface));
    ASSERT_TRUE(below);
    EXPECT_EQ(below->tag, game::tag::kMetal) << below->gameObject->name();
}

TEST(FiringRange, PropsLieOnTheDamageLayersBesideALooseCrateAndATrigger) {
    Range r;
    int layer0 = 0, layer1 = 0, triggers = 0;
    for (Collider* c : r.engine.findObjectsOfType<Collider>()) {
        const GameObject& g = c->gameObject();
        triggers += c->isTrigger() && g.layer() != game::layer::kLean;
        if (g.name().starts_with("Barrel")) layer0 += g.layer() == game::layer::kProp;
        if (g.name().starts_with("Clay Pot")) layer1 += g.layer() == game::layer::kBreakable;
    }
    EXPECT_EQ(layer0, 3);
    EXPECT_EQ(layer1, 3);
    EXPECT_EQ(triggers, 1);
    GameObject* crate = r.engine.find("Loose Crate");
    ASSERT_NE(crate, nullptr);
    const Rigidbody* body = crate->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->useGravity() && !body->isKinematic());
    EXPECT_LT((crate->transform().position() - (kCrateTable + Vec3{0, 1.05f, 0})).length(), 0.05f)
        << "it rests on its table";
}

TEST(FiringRange, TheBoothsRoofShadesTheWeaponFromTheSun) {
    Range r;
    int suns = 0;
    for (Light* l : r.engine.findObjectsOfType<Light>())
        suns += l->type == LightType::Directional;
    EXPECT_EQ(suns, 1);
    const game::WeaponBehavior& w = *r.inventory().CurrentWeaponBehaviorComponent;
    EXPECT_TRUE(w.shadeWeapon);
    EXPECT_TRUE(w.shaded);
}

TEST(FiringRange, EveryPoolEntryHasItsCopies) {
    Range r;
    game::YoltObjectPool* pool = game::YoltObjectPool::instance.get();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->objRegistry.size(), size_t(rig::kPoolEntries));
    for (int i = 0; i < rig::kPoolEntries; ++i)
        EXPECT_EQ(pool->objRegistry[size_t(i)].pooledObjs.size(), size_t(rig::kPoolSizes[i])) << i;
    EXPECT_TRUE(pool->objRegistry[rig::kPoolPistolShell].templateObj->name().starts_with("Shell"));
    GameObject* mark = pool->objRegistry[rig::kPoolMark].templateObj.get();
    EXPECT_EQ(mark->name(), "BulletMark");
    EXPECT_EQ(mark->childCount(), 1u);
}

/// The first pistol shell out of the pool after one "LUGER" shot, or null.
GameObject* firstShell(Range& r) {
    r.input.each = [](Input& in) { in.setButton("Fire", true); };
    r.frames(1);
    r.input.each = [](Input& in) { in.setButton("Fire", false); };
    game::YoltObjectPool* pool = game::YoltObjectPool::instance.get();
    GameObject* shell = nullptr;
    r.until(
        [&] {
            for (auto& o : pool->objRegistry[rig::kPoolPistolShell].pooledObjs)
                if (o && o->activeSelf()) shell = o.get();
            return shell != nullptr;
        },
        0.5f);
    return shell;
}

TEST(FiringRange, AnEjectedShellFlipsOutBesideTheShooterAndComesToRestOnTheGround) {
    Range r;
    const Vec3 player = r.player().transform().position();
    GameObject* shell = firstShell(r);
    ASSERT_NE(shell, nullptr);
    auto* rb = shell->getComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    // A casing leaves at a few metres a second, not as a bullet of its own.
    const float speed = rb->velocity().length();
    EXPECT_GT(speed, 1.5f);
    EXPECT_LT(speed, 5.0f);
    // It meets the ground but not the rig nor other shells.
    auto* world = r.engine.system<PhysicsWorld>();
    EXPECT_EQ(shell->layer(), game::layer::kShell);
    for (int layer : game::layer::kShellPasses)
        EXPECT_TRUE(world->getIgnoreLayerCollision(game::layer::kShell, layer)) << layer;
    EXPECT_FALSE(world->getIgnoreLayerCollision(game::layer::kShell, 0));

    // It lands a metre or two to the shooter's right and stops being simulated there.
    EXPECT_TRUE(r.until([&] { return rb->isSleeping(); }, 3)) << "still awake after 3 s";
    const Vec3 at = shell->transform().position();
    auto ground =
        r.ray(at + Vec3::up() * 0.5f, Vec3::down(), kShotMask & ~(1u << game::layer::kShell));
    ASSERT_TRUE(ground);
    EXPECT_NEAR(ground->distance, 0.5f, 0.03f) << "on the ground, not hanging in the air";
    const float aside = at.x - player.x;
    EXPECT_GT(aside, 0.5f);
    EXPECT_LT(std::hypot(at.x - player.x, at.z - player.z), 3.0f);
}

}  // namespace
}  // namespace content::range

// What the held weapon shows: ejected shells, barrel smoke, tracers, shading under cover and the
// flashlight.
#include <gtest/gtest.h>

#include "combat/ShellEjection.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponTestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game {
namespace {

using testing::WeaponTest;

/// A particle system that emits only when told, one particle per emission, long-lived.
engine::ParticleSystem& quietParticles(engine::GameObject& g) {
    // Set up so that the particle count equals the number of emissions: a rate of 1 makes emitRate
    // add exactly one per call, and a life of 60 s outlasts the tests, so none expires before it
    // is counted.
    auto& p = g.addComponent<engine::ParticleSystem>();
    p.playOnAwake = false;
    p.rateOverTime = 1;
    p.startLifetime = 60;
    p.startSpeed = 0;
    return p;
}

// Shared setup for the effect tests. A test first assigns the hooks (entries for the pool, tune
// for the weapon, targets for the scene), then calls SetUp() and lets the weapon settle before it
// fires.
class WeaponEffectsTest : public WeaponTest {
protected:
    static constexpr int kShellIndex = 2;

    /// Shells: a pool entry of three and ejection points beside the weapon.
    engine::GameObject *eject = nullptr, *ejectZoom = nullptr;
    // Only stores the two hooks, so it has to come before SetUp(). The eject pointers are filled
    // when tune runs and are null until then.
    void withShells() {
        entries = [](engine::Scene& s, YoltObjectPool& p) {
            engine::GameObject& shell = s.createTemplate("Shell");
            shell.transform().setLocalScale({0.01f, 0.01f, 0.03f});
            shell.addComponent<engine::BoxCollider>();
            shell.addComponent<engine::Rigidbody>().setMass(0.01f);
            shell.addComponent<ShellEjection>();
            // Makes index 2 the last valid one. Entries 0 and 1 stay at their defaults without a
            // template, which the test of missing shells uses.
            p.objRegistry.resize(kShellIndex + 1);
            p.objRegistry[kShellIndex].templateObj = &shell;
            p.objRegistry[kShellIndex].poolSize = 3;
            p.objRegistry[kShellIndex].ignorePlayerCollision = true;
        };
        tune = [this](WeaponBehavior& w) {
            w.spawnShell = true;
            w.shellRBPoolIndex = kShellIndex;
            // Both points are direct children of the weapon, so SpawnShell finds the weapon object
            // as the holder and parents the shell to it.
            eject = &w.gameObject().scene()->create("Eject", &w.gameObject());
            eject->transform().setLocalPosition({0.05f, 0.02f, 0.1f});
            ejectZoom = &w.gameObject().scene()->create("Eject Zoom", &w.gameObject());
            ejectZoom->transform().setLocalPosition({0, 0.04f, 0.1f});
            w.shellEjectPosition = eject;
            w.shellEjectPositionZoom = ejectZoom;
        };
    }
    // Reads the pool's own list, so copy 0 is the first one handed out and copy 1 the next. The
    // index isn't checked; the pool holds three copies, 0 to 2.
    engine::GameObject* shellCopy(int i) {
        return YoltObjectPool::instance.get()->objRegistry[kShellIndex].pooledObjs[size_t(i)].get();
    }
};

// ---------------------------------------------------------------------------------------------
// Shells

TEST_F(WeaponEffectsTest, EachShotTakesTheNextShellWhichRidesWithTheWeaponThenFallsFree) {
    withShells();
    SetUp();
    seconds(kSettle);
    engine::GameObject& gun = weapon().gameObject();
    pressFire();
    engine::GameObject* first = shellCopy(0);
    ASSERT_TRUE(first->activeSelf());
    EXPECT_FALSE(shellCopy(1)->activeSelf());
    EXPECT_EQ(first->parent(), &gun);  // the parent of the ejection point
    // Thrown to the weapon's right and up.
    const engine::Vec3 v = first->getComponent<engine::Rigidbody>()->velocity();
    // Only the sideways part is checked. The random factor on that axis lies between 0.7 and 1.1,
    // so it changes the speed but never the side.
    EXPECT_GT(engine::Vec3::dot(v, gun.transform().right()), 0);
    // Long enough for the shell to leave its parent, yet short enough that it is still out when
    // the second shot asks the pool for a copy.
    seconds(1);
    EXPECT_EQ(first->parent(), nullptr);  // left the view after the parent time
    pressFire();
    EXPECT_TRUE(shellCopy(1)->activeSelf());
    EXPECT_EQ(shellCopy(1)->parent(), &gun);
    EXPECT_EQ(first->parent(), nullptr);  // the first is still falling, not taken again
}

// SpawnShell can give up at two places. Without an ejection point it returns before asking the
// pool, so nothing is logged; with a bad index the pool is asked and returns null. The shot itself
// has to go through in both cases.
TEST_F(WeaponEffectsTest, AShotWithoutAnEjectionPointOrShellEntrySpawnsNoShell) {
    struct Case {
        const char* name;
        bool point;
        int index;
    };
    const Case cases[] = {{"no ejection point", false, kShellIndex},
                          {"index past the registry", true, 7},
                          {"the mark entry's neighbour without copies", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        withShells();
        // Copied before tune is replaced and captured by value. Calling tune from inside the new
        // hook would call the hook itself without end. withShells() resets tune on each pass, so
        // the wrappers don't nest.
        auto shells = tune;
        tune = [&, shells](WeaponBehavior& w) {
            shells(w);
            if (!c.point) w.shellEjectPosition = w.shellEjectPositionZoom = nullptr;
            // Has to follow shells(w), which sets the valid index.
            w.shellRBPoolIndex = c.index;
        };
        const int before = warningsWith("registry entry");  // the log outlives each scene
        SetUp();
        seconds(kSettle);
        pressFire();
        seconds(0.3f);
        pressFire();
        seconds(0.3f);
        pressFire();
        EXPECT_EQ(weapon().bulletsLeft, 5);  // each shot fired, without its shell
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(shellCopy(i)->activeSelf()) << i;
        // The difference counts only this case's warnings. Three shots with a bad index are
        // expected to log one warning, not three.
        EXPECT_EQ(warningsWith("registry entry") - before, c.point ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Barrel smoke, tracers

TEST_F(WeaponEffectsTest, BarrelSmokeShowsOnlyWhenItsDurationOutlastsTheWait) {
    struct Case {
        float duration;  ///< s
        bool shows;
    };
    // The duration is counted from the shot and includes the wait. At 0.35 and 0.45 s it is used
    // up before the first puff could be emitted; 0.8 s leaves a remainder in which smoke shows.
    for (const Case& c : {Case{0.35f, false}, Case{0.45f, false}, Case{0.8f, true}}) {
        SCOPED_TRACE(c.duration);
        engine::ParticleSystem* smoke = nullptr;
        tune = [&](WeaponBehavior& w) {
            smoke = &quietParticles(w.gameObject().scene()->create("Barrel Smoke"));
            w.barrelSmokeParticles = smoke;
            w.barrelSmokeDuration = c.duration;
            w.useBarrelSmoke = true;
            w.barrelSmokeShots = 0;  // smoke after every shot (the rig's weapons wait for three)
        };
        SetUp();
        seconds(kSettle);
        pressFire();
        const float shot = now();
        // Stops 0.05 s short of the end of the wait: the routine is already marked active but must
        // not have emitted.
        until([&] { return now() - shot > WeaponBehavior::kBarrelSmokeWait - 0.05f; }, 1);
        EXPECT_EQ(smoke->particleCount(), 0);
        EXPECT_TRUE(weapon().barrelSmokeActive);
        // Runs past the longest duration of 0.8 s, so the routine has ended and cleared its flag
        // in every case, with smoke or without.
        seconds(1);
        EXPECT_EQ(smoke->particleCount() > 0, c.shows);
        EXPECT_FALSE(weapon().barrelSmokeActive);
        if (c.shows) {
            // One puff a frame from the end of the wait to the end of the duration.
            const int expected = int((c.duration - WeaponBehavior::kBarrelSmokeWait) / frameTime);
            // The margin of 2 covers the truncation to int and the frames on which the wait and
            // the duration happen to end. No frame is held back, as the single shot is older than
            // 0.1 s by then.
            EXPECT_NEAR(smoke->particleCount(), expected, 2);
        }
    }
}

// The count is checked for all three cases, the geometry only for a single pellet: there one
// stored direction and one particle position belong together, while eight pellets would each have
// their own.
TEST_F(WeaponEffectsTest, EachPelletDrawsOneTracerFromTheOffsetOriginAlongItsDirection) {
    struct Case {
        bool useTracers;
        int pellets;
    };
    for (const Case& c : {Case{true, 1}, Case{true, 8}, Case{false, 8}}) {
        SCOPED_TRACE(::testing::Message() << c.useTracers << " x" << c.pellets);
        engine::ParticleSystem* tracers = nullptr;
        tune = [&](WeaponBehavior& w) {
            tracers = &quietParticles(w.gameObject().scene()->create("Tracers"));
            effects().playerTracerParticles = tracers;
            w.useTracers = c.useTracers;
            w.projectileCount = c.pellets;
            // Three different values, with a negative one for up, so that a swapped axis or a lost
            // sign shows in the origin.
            w.tracerOffset = {0.1f, -0.05f, 0.2f};
            w.tracerDist = 3;
        };
        SetUp();
        seconds(kSettle);
        pressFire();
        ASSERT_EQ(tracers->particleCount(), c.useTracers ? c.pellets : 0);
        if (!c.useTracers || c.pellets != 1) continue;
        const engine::Transform& cam = rig.camera->transform();
        const WeaponBehavior& w = weapon();
        // Repeats the sum of smokePlace for a weapon that isn't aiming, where all three offsets
        // count. The y offset of -0.05 appears as a subtraction, and z follows
        // weaponLookDirection.
        const engine::Vec3 origin = cam.position() + cam.right() * 0.1f - cam.up() * 0.05f +
                                    cam.forward() * w.smokeForward + w.weaponLookDirection * 0.2f;
        EXPECT_NEAR(engine::Vec3::distance(w.tracerOrigin, origin), 0, 1e-3f);
        // The 3 is tracerDist. The sum of look direction and spread is scaled without being
        // normalised, just as EmitTracers passes it on.
        const engine::Vec3 along = (w.weaponLookDirection + w.direction) * 3;
        EXPECT_NEAR(engine::Vec3::distance(tracers->transform().position(), origin + along), 0,
                    1e-3f);
    }
}

// ---------------------------------------------------------------------------------------------
// Shading, flashlight

TEST_F(WeaponEffectsTest, AWeaponUnderARoofTakesTheShadeColourAndInTheOpenTurnsWhite) {
    struct Case {
        const char* name;
        bool roof;
        float red;
    };
    for (const Case& c : {Case{"roofed", true, 0.5f}, Case{"open", false, 1}}) {
        SCOPED_TRACE(c.name);
        engine::Material* mesh = nullptr;
        targets = [&](engine::Scene& s) {
            // The roof has to cross the line from the camera to the sun. Even from a start at the
            // origin, that line has moved only 10 * 4 / 60, about 0.67 units, forward at height 4,
            // well inside the 6 unit wide roof.
            if (c.roof)
                box(s, "Roof", 0, {6, 0.2f, 6}, "Wood", 0).transform().setPosition({0, 4, 0});
        };
        tune = [&](WeaponBehavior& w) {
            engine::GameObject& sun = w.gameObject().scene()->create("Sun");
            sun.transform().setPosition({0, 60, 10});
            // The sun and the shade colour are given to the inventory and not to the weapon, so
            // the test also relies on the weapon taking them over from there.
            w.playerWeapons->sunLightObj = &sun;
            w.playerWeapons->shadeColor = {0.5f, 0.5f, 0.5f, 1};
            w.shadeWeapon = true;
            if (!w.weaponMesh) w.weaponMesh = w.gameObject().findChild("Mesh");
            ASSERT_TRUE(w.weaponMesh);
            auto* part = w.weaponMesh->getComponentInChildren<engine::MeshRenderer>(true);
            ASSERT_NE(part, nullptr);
            mesh = &part->material();
            // A known start colour: red can reach 0.5 only through the shading, and the open case
            // must leave it at 1.
            mesh->color = engine::Color::white();
        };
        SetUp();
        // The colour closes in on its target by a share of the gap per frame and never lands
        // exactly. The tolerance of 0.02 below asks that at most 4% of the 0.5 gap is left by
        // then.
        seconds(3);
        EXPECT_EQ(weapon().shaded, c.roof);
        EXPECT_NEAR(mesh->getColor(engine::Material::kColor).r, c.red, 0.02f);
    }
}

// Checks both the switching and the pose of the spot. The flip case differs only in facing: a half
// turn about the up axis gives an angle of 180 degrees to the camera's forward.
TEST_F(WeaponEffectsTest, TheFlashlightButtonTogglesConeSpotAndPointTogether) {
    struct Case {
        bool flip;
        float yaw;  ///< degrees of the spot from the camera's facing
    };
    for (const Case& c : {Case{false, 0}, Case{true, 180}}) {
        SCOPED_TRACE(c.flip);
        engine::Light *spot = nullptr, *point = nullptr;
        engine::MeshRenderer* cone = nullptr;
        tune = [&](WeaponBehavior& w) {
            engine::Scene& s = *w.gameObject().scene();
            // The spot gets no parent because flashlight() sets its world pose every frame; the
            // point light and the cone ride along as children of the weapon.
            spot = &s.create("Spot").addComponent<engine::Light>();
            spot->type = engine::LightType::Spot;
            point = &s.create("Point", &w.gameObject()).addComponent<engine::Light>();
            cone = &s.create("Cone", &w.gameObject())
                        .addComponent<engine::MeshRenderer>(engine::PrimitiveType::Quad);
            w.useLight = true;
            w.flipLightFacing = c.flip;
            w.spot = spot;
            w.point = point;
            w.lightConeMesh = cone;
        };
        SetUp();
        seconds(kSettle);
        weapon().InitializeWeapon();  // a switch-in matches the parts to the light's state
        frames(1);
        EXPECT_FALSE(spot->enabled() || point->enabled() || cone->enabled());
        // The light starts off, so the first press has to switch all parts on and the second off
        // again. This catches a part that only ever follows one direction.
        for (bool on : {true, false}) {
            press("Toggle Flashlight");
            EXPECT_EQ(weapon().lightOn, on);
            EXPECT_EQ(spot->enabled(), on);
            EXPECT_EQ(point->enabled(), on);
            EXPECT_EQ(cone->enabled(), on);
        }
        const engine::Transform& cam = rig.camera->transform();
        // The light is off again here, yet the spot must still sit at the camera, since its pose
        // is updated regardless of lightOn.
        EXPECT_NEAR(engine::Vec3::distance(spot->transform().position(), cam.position()), 0, 1e-4f);
        EXPECT_NEAR(engine::Vec3::angle(spot->transform().forward(), cam.forward()), c.yaw, 0.5f);
    }
}

}  // namespace
}  // namespace game

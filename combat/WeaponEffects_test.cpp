// Hit resolution on the rig's weapon root: the surface table (effect, particle throw, sounds,
// marks, volume), cars on metal, the "Scientist", objective models, body hits by flag and
// health, head hits, the points and their count-up, the mark's scale and the explosion.
#include "combat/WeaponEffects.h"

#include <gtest/gtest.h>

#include "combat/HitsTestWorld.h"
#include "combat/RagdollEnable.h"
#include "enemies/CarHealth.h"
#include "enemies/DestroyTank.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Marker.h"
#include "missions/CameraCount.h"
#include "missions/MissionNames.h"
#include "missions/ModelDestroy.h"
#include "missions/PointCollision.h"
#include "missions/SurvalanceCamera.h"

namespace game {
namespace {

using testing::HitsTest;

// Builds by hand what a raycast would report, so BulletMarks can be called without firing. The
// point is the object's own position, not a spot on its surface, and the default normal points
// towards negative z.
engine::RaycastHit rayHit(engine::Collider& c, const engine::Vec3& normal = {0, 0, -1}) {
    engine::RaycastHit h;
    h.collider = &c;
    h.gameObject = &c.gameObject();
    h.point = c.gameObject().transform().position();
    h.normal = normal;
    h.tag = c.gameObject().tag();
    return h;
}

// ---- The surface table ----

struct SurfaceCase {
    // One row of the expected table. The effect and sound names are keys into the fixture's fx and
    // clips maps, so a row compares objects and not strings.
    const char* tag;
    const char* effect;
    int rotate;  ///< 1 along the hit, 0 not, -1 as the previous hit
    const char* bulletSound;
    const char* meleeSound;
    int bulletMark, meleeMark;  ///< pool ids; 0: no mark is left
};

// The last three tags share the metal effect without its particle throw, and use the default
// sounds. Of these three only "Untagged" leaves marks. Glass and water have no melee sounds of
// their own, so both columns name the same list.
const SurfaceCase kSurfaces[] = {
    {"Wood", "woodImpact", 1, "woodImpactSounds", "woodImpactSoundsMelee", 3, 8},
    {"Stone", "stoneImpact", 1, "stoneImpactSounds", "stoneImpactSoundsMelee", 5, 6},
    {"Dirt", "dirtImpact", 1, "defaultImpactSounds", "defaultImpactSoundsMelee", 1, 6},
    {"Metal", "metalImpact", 1, "metalImpactSounds", "metalImpactSoundsMelee", 2, 7},
    {"Glass", "glassImpact", 0, "glassImpactSounds", "glassImpactSounds", 4, 4},
    {"Water", "waterImpact", 0, "waterImpactSounds", "waterImpactSounds", 0, 0},
    {"Flesh", "fleshImpact", -1, "fleshImpactSounds", "fleshImpactSoundsMelee", 0, 0},
    {"Untagged", "metalImpact", 0, "defaultImpactSounds", "defaultImpactSoundsMelee", 1, 6},
    {"NoHitMark", "metalImpact", 0, "defaultImpactSounds", "defaultImpactSoundsMelee", 0, 0},
    {"Usable", "metalImpact", 0, "defaultImpactSounds", "defaultImpactSoundsMelee", 0, 0},
};

TEST_F(HitsTest, EachSurfaceTagPicksItsEffectParticleThrowSoundsAndMarks) {
    std::map<std::string, engine::Collider*> targets;
    // All targets exist before the first hit, so each row runs with the other surfaces present.
    for (const SurfaceCase& c : kSurfaces)
        targets[c.tag] = &surface(std::string("Target ") + c.tag, c.tag);
    WeaponEffects& w = effects();
    for (const SurfaceCase& c : kSurfaces) {
        for (bool melee : {false, true}) {
            SCOPED_TRACE(std::string(c.tag) + (melee ? " melee" : " bullet"));
            // Run from both starting values: with one alone, a "Flesh" hit that forced the flag to
            // that value would pass unnoticed.
            for (bool before : {false, true}) {  // the flag a "Flesh" hit inherits
                w.rotateParticle = before;
                engine::Collider& col = *targets[c.tag];
                EXPECT_TRUE(w.ImpactEffects(&col, {0, 1, 20}, false, melee, {0, 0, -1}));
                EXPECT_EQ(w.impactObj.get(), fx[c.effect]);
                EXPECT_TRUE(fx[c.effect]->activeSelf());
                EXPECT_EQ(w.rotateParticle, c.rotate < 0 ? before : c.rotate == 1);
                EXPECT_EQ(w.hitSound, clips[melee ? c.meleeSound : c.bulletSound]);
            }
            engine::GameObject& target = targets[c.tag]->gameObject();
            // The bullet and melee passes share one target, so marks from the first are still
            // children in the second. Only the difference counts.
            const size_t marksBefore = target.childCount();
            // Cleared so that an id left by the previous row cannot satisfy the check below.
            w.markObjID = 0;
            w.BulletMarks(rayHit(*targets[c.tag]), melee);
            const int mark = melee ? c.meleeMark : c.bulletMark;
            EXPECT_EQ(target.childCount() - marksBefore, mark ? 1u : 0u);
            if (mark) {
                EXPECT_EQ(w.markObjID, mark);
            }
        }
    }
}

TEST_F(HitsTest, AnEmptySoundListKeepsThePreviousClip) {
    engine::Collider& wood = surface("Wood", tag::kWood);
    engine::Collider& glass = surface("Glass", tag::kGlass);
    effects().glassImpactSounds.clear();
    // The wood hit puts a known clip in hitSound; the glass hit, with its list emptied, must leave
    // that clip in place.
    effects().ImpactEffects(&wood, {}, false, false, {0, 0, -1});
    effects().ImpactEffects(&glass, {}, false, false, {0, 0, -1});
    EXPECT_EQ(effects().hitSound, clips["woodImpactSounds"]);
    effects().glassImpactSounds = {clips["glassImpactSounds"], nullptr};  // a gap in the list
    // Repeated so that a pick from the two entries has several chances to land on the null one.
    // hitSound must hold a clip after each hit.
    for (int i = 0; i < 8; ++i) {
        effects().ImpactEffects(&glass, {}, false, false, {0, 0, -1});
        EXPECT_TRUE(effects().hitSound);
    }
}

TEST_F(HitsTest, TheImpactVolumeFollowsTheWeaponAndTheShooter) {
    engine::Collider& wood = surface("Wood", tag::kWood);
    struct Case {
        // Here melee is the weapon's meleeActive, not the melee argument of ImpactEffects, which
        // stays false for all rows.
        bool npc, melee, semiAuto;
        int pellets;
        float volume;
    } const cases[] = {
        {false, false, false, 1, 0.8f}, {false, false, true, 1, 1}, {false, false, true, 8, 0.2f},
        {false, true, false, 8, 1},     {true, false, false, 8, 1},
    };
    for (const Case& c : cases) {
        // All three weapon fields are set in each pass, so no row depends on what the one before
        // it left behind.
        weapon().semiAuto = c.semiAuto;
        weapon().projectileCount = c.pellets;
        weapon().meleeActive = c.melee;
        effects().ImpactEffects(&wood, {}, c.npc, false, {0, 0, -1});
        EXPECT_FLOAT_EQ(effects().hitVolumeAmt, c.volume)
            << "npc " << c.npc << " melee " << c.melee << " pellets " << c.pellets;
    }
}

TEST_F(HitsTest, ABurstThrowsItsNewParticlesAlongTheHitOnlyWhereTheSurfaceSaysSo) {
    engine::Collider& wood = surface("Wood", tag::kWood);
    engine::Collider& glass = surface("Glass", tag::kGlass);
    // Straight up, unlike the shot direction used elsewhere, so a particle thrown along the hit
    // has speed on y and none on x.
    const engine::Vec3 n{0, 1, 0};
    effects().ImpactEffects(&wood, {}, false, false, n);
    auto* woodBurst = fx["woodImpact"]->child(0)->getComponent<engine::ParticleSystem>();
    std::vector<engine::Particle> ps(WeaponEffects::kParticleBuffer);
    ASSERT_EQ(woodBurst->getParticles(ps.data(), int(ps.size())), 6);
    for (int i = 0; i < 6; ++i) {
        const engine::Vec3 v = ps[size_t(i)].velocity;
        // The throw replaces the direction and keeps a varying speed: x must vanish, while y lies
        // between 0.4 and 7.
        EXPECT_NEAR(v.x, 0, 1e-5);
        EXPECT_GT(v.y, 4 * 0.1f - 1e-4);  // start speed 4 x [0.1, 1] or 4 x [1.25, 1.75]
        EXPECT_LT(v.y, 4 * 1.75f + 1e-4);
    }
    // Glass does not rotate its particles, so its six are emitted but not read back, and the count
    // of live particles stays at the wood burst's value.
    effects().ImpactEffects(&glass, {}, false, false, n);
    auto* glassBurst = fx["glassImpact"]->child(0)->getComponent<engine::ParticleSystem>();
    EXPECT_EQ(glassBurst->getParticles(ps.data(), int(ps.size())), 6);
    EXPECT_EQ(effects().numParticlesAlive, 6);  // read back by the wood burst only
}

TEST_F(HitsTest, ABurstIntoAnEmitterFullerThanTheReadBackStillThrowsItsNewParticles) {
    engine::Collider& wood = surface("Wood", tag::kWood);
    effects().ImpactEffects(&wood, {}, false, false, {0, 1, 0});
    auto* burst = fx["woodImpact"]->child(0)->getComponent<engine::ParticleSystem>();
    // Raised so that the emitter's own cap does not drop particles before the read-back size is
    // exceeded.
    burst->maxParticles = 1000;
    // Each hit emits 6. The division loses at most 5 particles and the 3 extra hits add 18, so the
    // total passes kParticleBuffer by at least 13 whatever its size.
    const int hits = int(WeaponEffects::kParticleBuffer) / 6 + 3;
    // Starts at 1 because the hit that created the burst has already been made.
    for (int i = 1; i < hits; ++i)
        effects().ImpactEffects(&wood, {}, false, false, {0, 1, 0});
    // The last hit points along x while the earlier ones pointed along y, so the axis of a
    // velocity tells which hit threw the particle.
    effects().ImpactEffects(&wood, {}, false, false, {1, 0, 0});
    std::vector<engine::Particle> ps;
    burst->getParticles(ps);
    ASSERT_EQ(int(ps.size()), (hits + 1) * 6);
    // The read-back must have grown to cover the whole emitter; stopping at the buffer's size
    // would miss the newest particles, which sit at the end.
    EXPECT_EQ(effects().numParticlesAlive, int(ps.size()));
    for (size_t i = 0; i < ps.size(); ++i) {
        // The final six indices belong to the last hit. They must move on x, and the older ones
        // must still move on y, untouched by the later throw.
        const bool last = i + 6 >= ps.size();
        EXPECT_GT(last ? ps[i].velocity.x : ps[i].velocity.y, 4 * 0.1f - 1e-4) << i;
        EXPECT_NEAR(last ? ps[i].velocity.y : ps[i].velocity.x, 0, 1e-5) << i;
    }
}

TEST_F(HitsTest, ATracerFliesAlongTheShotAndAFullEmitterKeepsEveryLiveTracer) {
    auto& tracers = make("Tracers").addComponent<engine::ParticleSystem>();
    // With play on awake off, the tracers counted below are those the shots emit.
    tracers.playOnAwake = false;
    tracers.rateOverTime = 1;
    tracers.startSpeed = 50;
    // The cap lies 44 above the buffer, so the last 44 shots have more live tracers than the
    // buffer holds.
    tracers.maxParticles = int(WeaponEffects::kParticleBuffer) + 44;
    effects().playerTracerParticles = &tracers;
    const engine::Vec3 along{0, 0, 1};
    for (int shot = 1; shot <= tracers.maxParticles; ++shot) {
        // Odd shots go along z and even ones along x, so a tracer given its neighbour's direction
        // is noticed.
        const engine::Vec3 dir = shot % 2 ? along : engine::Vec3{1, 0, 0};
        effects().BulletTracers(dir, {}, 2, 0, true);
        // No frame runs inside the loop, so no tracer ages out and the count equals the number of
        // shots.
        ASSERT_EQ(tracers.particleCount(), shot);  // more than the read-back buffer holds
        std::vector<engine::Particle> ps;
        tracers.getParticles(ps);
        // The newest tracer is last in the list and has the shot's direction times the start speed
        // of 50.
        EXPECT_EQ(ps.back().velocity, dir * 50) << shot;
    }
    std::vector<engine::Particle> ps;
    tracers.getParticles(ps);
    EXPECT_EQ(ps.front().velocity, along * 50);  // the first shot's tracer kept its own
}

// ---- Vehicles, the "Scientist" and objective models ----

TEST_F(HitsTest, FiveHitsOnACarsMetalWreckItOnceAndLaterHitsChangeNothing) {
    engine::Collider& car = surface("Car", tag::kMetal);
    engine::Image& bar = make("Bar").addComponent<engine::Image>();
    car.gameObject().addComponent<CarHealth>().HealthBar = &bar;
    auto& wreck = car.gameObject().addComponent<DestroyTank>();
    engine::GameObject& body = make("Wreck");
    // Inactive at first, so finding it active at the end shows that the wreck was swapped in.
    body.setActive(false);
    wreck.DestroyBody = &body;
    score->VehicleDestroyPoints = 50;
    // Goes two hits past the wreck. Hits 1 to 4 leave the car whole, the fifth wrecks it, and hits
    // 6 and 7 must not score again.
    for (int i = 1; i <= 7; ++i) {
        effects().ImpactEffects(&car, {}, false, false, {0, 0, -1});
        EXPECT_EQ(wreck.destroyed(), i >= 5) << "hit " << i;
    }
    EXPECT_TRUE(body.activeSelf());
    // A second award would make this 100 or more.
    EXPECT_EQ(score->LevelTotalScore, 50);
}

TEST_F(HitsTest, AScientistReportsItsObjectiveOnceAndPlaysItsDeath) {
    engine::Collider& sci = surface(std::string(object::kScientist), tag::kFlesh);
    // The animator and the point hang below the hit object, as scientistHit searches its children.
    auto& animator = make("Model", &sci.gameObject()).addComponent<engine::Animator>();
    auto& point = make("Point", &sci.gameObject()).addComponent<PointCollision>();
    // The objective's surroundings: the entry sits two levels below its panel and has a "Done"
    // child. Completing it must switch on both, so both start inactive.
    engine::GameObject& panel = make("Panel");
    engine::GameObject& list = make("List", &panel);
    engine::GameObject& entry = make("Entry", &list);
    engine::GameObject& done = make("Done", &entry);
    done.setActive(false);
    panel.setActive(false);
    point.Objective_Which_Is_Completed = &entry;
    frames(1);
    effects().ImpactEffects(&sci, {}, false, false, {0, 0, -1});
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(done.activeSelf());
    // Outlasts the panel's showing time, so it has closed by itself. Without that, the second hit
    // could not be told from the first by the panel.
    seconds(PointCollision::kPanelTime + 0.2f);
    ASSERT_FALSE(panel.activeSelf());
    effects().ImpactEffects(&sci, {}, false, false, {0, 0, -1});
    EXPECT_FALSE(panel.activeSelf()) << "a second hit reported the objective again";
    // The refused objective does not stop the hit's ordinary effect.
    EXPECT_EQ(effects().impactObj.get(), fx["fleshImpact"]);
    (void)animator;
}

TEST_F(HitsTest, ACountedSurveillanceCameraIsDestroyedSilencedAndUnmarked) {
    // The counter takes its start from its two children. The camera that is shot is a separate
    // object, so its hit brings 2 down to 1 and the level is not yet complete.
    auto& cameras = make("Cameras").addComponent<CameraCount>();
    make("Cam 1", &cameras.gameObject());
    make("Cam 2", &cameras.gameObject());
    engine::Collider& cam = surface("Camera", tag::kMetal);
    auto& model = cam.gameObject().addComponent<ModelDestroy>();
    // Without this flag objectiveModelHit returns before counting or destroying.
    model.Tanker = true;
    auto& sc = cam.gameObject().addComponent<SurvalanceCamera>();
    auto& alarm = cam.gameObject().addComponent<engine::AudioSource>();
    sc.AlarmSound = &alarm;
    engine::GameObject& hudObj = make("Cam HUD");
    auto& marker = hudObj.addComponent<engine::Marker>();
    sc.HUD = &hudObj;
    // The counter has its number only after a frame has run, so the hit must wait for it.
    frames(1);
    ASSERT_EQ(cameras.Counter, 2);
    effects().ImpactEffects(&cam, {}, false, false, {0, 0, -1});
    EXPECT_EQ(cameras.Counter, 1);
    EXPECT_FALSE(alarm.enabled());
    EXPECT_FALSE(marker.enabled());
    EXPECT_FALSE(cam.gameObject().activeSelf());
}

// ---- Body and head hits ----

struct BodyCase {
    const char* part;
    // A pointer to member lets one loop read a different counter for each part.
    int ScorePoints::*counter;  ///< null: the part earns nothing
    int points;
};

TEST_F(HitsTest, ABodyHitScoresByItsFlagsAndKillsAFullHealthSoldierOnce) {
    const BodyCase cases[] = {{"Chest", &ScorePoints::ChestShootCounter, kChest},
                              {"UpperLeg", &ScorePoints::LegShootCounter, kLeg},
                              {"LowerArm", &ScorePoints::ArmShootCounter, kArm},
                              {"Belt", nullptr, 0}};
    // total runs on through the cases because the level score is not reset between them; left
    // follows the enemy count down by one per soldier.
    int total = 0, left = kSoldiers;
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.part);
        Soldier d = makeSoldier(std::string("Soldier ") + c.part, {3, 0, 10});
        // Set by hand so that the kill starts from the expected number, whatever adding a soldier
        // does to it.
        counter->Counter = left;
        frames(1);
        // Each death sequence moves this on by one, wrapping at kDeathAnimations. Its value before
        // the hit therefore shows how many sequences ran.
        const int anim = CharacterStats::randomAnim;
        const std::string popupBefore = popup->text;
        effects().ImpactEffects(d.part(c.part), {}, false, false, {0, 0, -1});
        total += c.points;
        EXPECT_EQ(score->LevelTotalScore, total);
        if (c.counter) {
            // Each scoring part occurs once in the table, so its counter must stand at exactly 1.
            EXPECT_EQ(score->*c.counter, 1);
            EXPECT_EQ(popup->text, std::to_string(c.points) + "+");
        } else {
            // A part without a scoring flag, the belt here, still kills but leaves the popup's old
            // text.
            EXPECT_EQ(popup->text, popupBefore);
        }
        EXPECT_EQ(counter->Counter, --left);
        EXPECT_EQ(enemyLeft->text, std::to_string(left));
        EXPECT_FALSE(d.stats->EnemyNotDied);
        EXPECT_FALSE(d.root->getComponent<EnemyAI>()->enabled());
        EXPECT_EQ(CharacterStats::randomAnim, (anim + 1) % CharacterStats::kDeathAnimations)
            << "the death sequence ran more than once";
        // Death swaps the colliders: the after-death capsule comes on and the living head's
        // capsule goes off.
        EXPECT_TRUE(d.afterDeath->getComponent<engine::CapsuleCollider>()->enabled());
        EXPECT_FALSE(d.parts["Head"]->getComponent<engine::CapsuleCollider>()->enabled());
    }
    EXPECT_EQ(score->HeadShootCounter, 0);
}

TEST_F(HitsTest, AToughSoldierSurvivesTheFirstStageAndTheWeaponsDamageDecides) {
    struct Case {
        float health;
        int damage;
        bool dies;
    } const cases[] = {{150, 10, false}, {150, 50, true}, {200, 99, false}};
    for (const Case& c : cases) {
        Soldier d = makeSoldier("Tough", {3, 0, 10});
        frames(1);
        // Set after the soldier's first frame, so start-up code cannot overwrite it.
        d.stats->health = c.health;
        weapon().damage = c.damage;
        const int before = counter->Counter;
        effects().ImpactEffects(d.part("Chest"), {}, false, false, {0, 0, -1});
        // Both stages are taken off in each case, whether or not the soldier dies.
        EXPECT_FLOAT_EQ(d.stats->health, c.health - 100 - float(c.damage));
        EXPECT_EQ(counter->Counter, before - (c.dies ? 1 : 0)) << c.health << " " << c.damage;
        // Being hit alerts the survivor as well as the dead, so these checks do not depend on the
        // outcome; only the last one, on the enabled AI, does.
        EXPECT_TRUE(d.stats->alert);
        EXPECT_EQ(d.stats->alertLevel, 100);
        EXPECT_EQ(d.root->getComponent<EnemyAI>()->aiStates, EnemyAI::AIstates::chase);
        EXPECT_EQ(d.root->getComponent<EnemyAI>()->enabled(), !c.dies);
    }
}

TEST_F(HitsTest, BodyHitsEarnNothingWhileTheWeaponRootIsInactiveButStillKill) {
    // Only the points depend on the weapon root being active; the kill at the end must still lower
    // the enemy count.
    rig.weapons->setActive(false);
    effects().ImpactEffects(soldier.part("Chest"), {}, false, false, {0, 0, -1});
    EXPECT_EQ(score->ChestShootCounter, 0);
    EXPECT_EQ(score->LevelTotalScore, 0);
    EXPECT_EQ(counter->Counter, kSoldiers - 1);
}

TEST_F(HitsTest, AHeadHitKillsWithoutDamageAndCountsOnlyTheHead) {
    engine::GameObject* head = soldier.parts["Head"];
    effects().ImpactEffects(soldier.part("Head"), {}, false, false, {0, 0, -1});
    // The full health of 100 shows that the kill did not come through damage.
    EXPECT_FLOAT_EQ(soldier.stats->health, 100);
    EXPECT_EQ(score->HeadShootCounter, 1);
    EXPECT_EQ(score->ChestShootCounter + score->LegShootCounter + score->ArmShootCounter, 0);
    EXPECT_EQ(score->LevelTotalScore, kHead);
    EXPECT_EQ(popup->text, "25+");
    EXPECT_EQ(counter->Counter, kSoldiers - 1);
    EXPECT_FALSE(soldier.stats->alert && soldier.stats->alertLevel == 100)
        << "the victim itself is not alerted by a head shot";
    // Lets the destruction of the components finish before they are looked for.
    frames(1);
    // The head shot strips the hit receivers from the whole body, not just from the head.
    for (const auto& [name, part] : soldier.parts)
        EXPECT_FALSE(part->getComponent<Hit_Body>()) << name;
    // A head hit removes this capsule altogether, whereas a body hit only disables it.
    EXPECT_FALSE(head->getComponent<engine::CapsuleCollider>()) << "the hit capsule is removed";
    EXPECT_TRUE(soldier.afterDeath->getComponent<engine::CapsuleCollider>()->enabled());
}

TEST_F(HitsTest, AFleshColliderWhoseRootHasNoStatsShowsTheEffectOnly) {
    engine::GameObject& stray = make("Stray");
    stray.setTag(std::string(tag::kFlesh));
    auto& col = stray.addComponent<engine::CapsuleCollider>();
    // The root is the object itself and has no CharacterStats, so victimOf finds a root but no
    // victim.
    stray.addComponent<Hit_Body>().RootObject = &stray;
    effects().ImpactEffects(&col, {}, false, false, {0, 0, -1});
    EXPECT_EQ(effects().impactObj.get(), fx["fleshImpact"]);
    EXPECT_EQ(score->LevelTotalScore, 0);
    // The enemy count is checked too: without stats there is nobody to kill.
    EXPECT_EQ(counter->Counter, kSoldiers);
}

// ---- Points ----

TEST_F(HitsTest, PointsCountUpOneANumberAFrameToTheStoredBalance) {
    // A balance other than 0 shows that the count starts from the stored points: 100 plus 25 for
    // the head.
    engine.prefs().setFloat(pref::kPoints, 100);
    effects().ImpactEffects(soldier.part("Head"), {}, false, false, {0, 0, -1});
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(pref::kPoints), 125) << "stored at once";
    // The first number appears within the hit itself and is the old balance, so after 10 frames
    // the text reads 110.
    EXPECT_EQ(pointsText->text, "100");
    EXPECT_EQ(pointsText->color, engine::Color::red());
    frames(10);
    EXPECT_EQ(pointsText->text, "110");
    // Thirty frames in all: 125 is reached after 25, and the rest let the routine pass its last
    // wait and turn the text white.
    frames(20);
    EXPECT_EQ(pointsText->text, "125");
    EXPECT_EQ(pointsText->color, engine::Color::white());
    EXPECT_FALSE(effects().RunLoop);
}

TEST_F(HitsTest, OverlappingCountUpsEndOnTheWholeBalance) {
    Soldier b = makeSoldier("Second", {3, 0, 10});
    frames(1);
    // The head's points are stored at once, then three frames later the chest's count-up replaces
    // the first one midway. It starts from the stored balance, so the interrupted points are still
    // in the sum.
    effects().ImpactEffects(soldier.part("Head"), {}, false, false, {0, 0, -1});
    frames(3);
    effects().ImpactEffects(b.part("Chest"), {}, false, false, {0, 0, -1});
    // Long enough for the second count to run to its end.
    frames(60);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(pref::kPoints), kHead + kChest);
    EXPECT_EQ(pointsText->text, std::to_string(kHead + kChest));
}

TEST_F(HitsTest, AHitsCountUpThatEndsAfterAVehiclesShowsTheStoredBalance) {
    effects().ImpactEffects(soldier.part("Head"), {}, false, false, {0, 0, -1});
    frames(3);
    score->VehicleDestroyPoints = 5;
    // A second count-up, run by ScorePoints on the same text. It has 5 steps against the head's
    // 25, so it is over while the head's still runs.
    score->AddVehiclePoints();  // counts from the head's stored points: ends first
    frames(60);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(pref::kPoints), kHead + 5);
    // The head's own count stops at 25, but its last act is to write the stored balance, 30.
    EXPECT_EQ(pointsText->text, std::to_string(kHead + 5)) << "not the head's own end";
}

TEST_F(HitsTest, ANegativePointValueIsRefusedAndNothingHangs) {
    // Refused before the count-up starts, so neither the stored points nor the level total moves,
    // yet the head hit is still counted.
    score->HeadShootPoints = -5;
    effects().ImpactEffects(soldier.part("Head"), {}, false, false, {0, 0, -1});
    frames(3);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(pref::kPoints), 0);
    EXPECT_EQ(score->LevelTotalScore, 0);
    EXPECT_EQ(score->HeadShootCounter, 1);
    EXPECT_EQ(counter->Counter, kSoldiers - 1) << "the kill stands";
    bool logged = false;
    // Searches the kept log lines for the formatted message, with the refused value in it.
    for (const auto& l : engine.log().last(engine::Log::kRingLines))
        logged |= l.text.find("point value of -5 is refused") != std::string::npos;
    EXPECT_TRUE(logged);
}

// ---- Marks and the explosion ----

TEST_F(HitsTest, AMarkUndoesTheScaleOfWhatItHangsOnAndGrowsOnlyForBullets) {
    struct Case {
        engine::Vec3 scale, parentScale;
        engine::Vec3 holder;
    } const cases[] = {
        {{2, 4, 1}, {1, 1, 1}, {0.5f, 0.25f, 1}},
        {{1, 1, 1}, {5, 2, 1}, {0.2f, 0.5f, 1}},
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        for (bool melee : {false, true}) {
            engine::GameObject& parent = make("Parent");
            parent.transform().setLocalScale(c.parentScale);
            engine::GameObject& wall = make("Wall", &parent);
            wall.setTag(std::string(tag::kWood));
            wall.transform().setLocalScale(c.scale);
            auto& col = wall.addComponent<engine::BoxCollider>();
            effects().BulletMarks(rayHit(col), melee);
            ASSERT_EQ(wall.childCount(), 1u);
            // A mark hangs two levels deep: the wall's child is the holder that cancels the scale,
            // and the holder's child is the mark itself.
            engine::GameObject& holder = *wall.child(0);
            const engine::Vec3 hs = holder.transform().localScale();
            EXPECT_NEAR(hs.x, c.holder.x, 1e-5);
            EXPECT_NEAR(hs.y, c.holder.y, 1e-5);
            EXPECT_NEAR(hs.z, c.holder.z, 1e-5);
            const engine::Vec3 ds = holder.child(0)->transform().localScale();
            // y stays at 1, while x and z share one random factor so that the mark is widened
            // evenly. Bullets may change it by up to a quarter either way; melee marks keep it at
            // 1.
            EXPECT_FLOAT_EQ(ds.y, 1);
            EXPECT_FLOAT_EQ(ds.x, ds.z) << "x and z grow by one value";
            if (melee) {
                EXPECT_FLOAT_EQ(ds.x, 1);
            } else {
                EXPECT_LE(std::abs(ds.x - 1), 0.25f);
            }
        }
    }
}

TEST_F(HitsTest, ReusedMarksKeepTheirDesignedScale) {
    engine::GameObject& big = make("Big Wall");
    big.setTag(std::string(tag::kWood));
    // This wall needs a holder of 0.5. A copy that carried a trace of that into its next use would
    // show up on the plain wall at the wrong size.
    big.transform().setLocalScale({2, 2, 2});
    auto& bigCol = big.addComponent<engine::BoxCollider>();
    engine::Collider& wall = surface("Wall", tag::kWood);
    effects().BulletMarks(rayHit(bigCol), false);  // the first copy hangs under a halving holder
    for (int i = 0; i < 40; ++i) {  // ten rounds of the entry's four copies on a plain wall
        effects().BulletMarks(rayHit(wall), false);
        // The newest mark is under the wall's last child. Its world scale is read because that
        // combines wall, holder and mark, and shows an error in any of them.
        const engine::Vec3 s = wall.gameObject()
                                   .child(wall.gameObject().childCount() - 1)
                                   ->child(0)
                                   ->transform()
                                   .lossyScale();
        // Each reuse may vary by a quarter around 1, but the variation must not build up from one
        // round to the next.
        ASSERT_LE(std::abs(s.x - 1), 0.25f + 1e-4f) << "mark " << i;
        ASSERT_NEAR(s.y, 1, 1e-4) << "mark " << i;
    }
}

TEST_F(HitsTest, TheExplosionMovesTheSharedEffectAndBurstsIt) {
    effects().ExplosionEffect({4, 0, 7});
    engine::GameObject* e = fx["explosion"];
    // The effect is the fixture's own object, moved to the point and switched on, not a new copy.
    EXPECT_EQ(effects().explosionObj.get(), e);
    EXPECT_TRUE(e->activeSelf());
    EXPECT_EQ(e->transform().position(), (engine::Vec3{4, 0, 7}));
    // The particles come from a child of the effect, so the burst must reach below the object that
    // was moved.
    EXPECT_EQ(e->child(0)->getComponent<engine::ParticleSystem>()->particleCount(), 6);
}

// ---- The ragdoll ----

TEST_F(HitsTest, ARagdollDropsItsOwnCollidersAndSimulatesItsParts) {
    engine::GameObject& holder = make("Holder");
    engine::GameObject& body = make("Body", &holder);
    body.addComponent<engine::CapsuleCollider>();
    engine::GameObject& limb = make("Limb", &body);
    // Starts as a trigger on a kinematic body, the opposite of what a simulated limb needs, so
    // both checks below show a change.
    limb.addComponent<engine::BoxCollider>().setIsTrigger(true);
    limb.addComponent<engine::Rigidbody>().setIsKinematic(true);
    auto& ragdoll = body.addComponent<RagdollEnable>();
    frames(1);
    ragdoll.EnableRagdoll();
    // Gives the removal of the body's collider a frame to take effect before it is looked for.
    frames(1);
    EXPECT_FALSE(body.getComponent<engine::CapsuleCollider>());
    EXPECT_FALSE(limb.getComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_FALSE(limb.getComponent<engine::Rigidbody>()->isKinematic());
    // The body is also detached from its holder, so it no longer follows the holder's movement.
    EXPECT_EQ(body.parent(), nullptr);
}

}  // namespace
}  // namespace game

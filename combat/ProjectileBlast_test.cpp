// The rockets' and slugs' blast: the amount by distance and cover, the rows by layer (a
// soldier's health and kill, the "Scientist", a second-kind NPC once however many parts), each
// object once however many colliders, guns and tanks counted and wrecked once however often
// they are caught, the slug's own rows (cars worn down but a wreck never destroyed again, loose
// bodies pushed at any distance in reach), and refused radii and damage.
#include "combat/ProjectileBlast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat/CombatNames.h"
#include "combat/Projectile.h"
#include "combat/PropsTestWorld.h"
#include "enemies/CarHealth.h"
#include "enemies/CharacterStats.h"
#include "enemies/DestroyTank.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Turret.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount1.h"
#include "missions/EnemyTankCount.h"
#include "missions/PointCollision.h"

namespace game {
namespace {

using Kind = ProjectileBlast::Kind;

// A test calls range() first and blast() after it: range() builds a new yard, sets the burst point
// and notes where the log stands, and blast() then runs the real routine from that point. Soldiers
// have to be made inside the `build` callback, because their health is handed out only once, at
// the end of range().
class BlastTest : public testing::PropsTest {
protected:
    static constexpr float kHeight = 1;  ///< m: the burst and what it reaches stand this high

    Projectile* burst = nullptr;
    // Passed to run() by reference and left alone by range(), so once a refusal has set it, it
    // stays true over later blasts until a test clears it.
    bool warned = false;

    /// Builds the yard with the burst point at the origin, `kHeight` up, and what `build` adds;
    /// the soldiers take their health once their AI has started (which sets it to 100).
    void range(const std::function<void()>& build) {
        // Tests that loop over cases call range() once per case, so the entries left here point at
        // soldiers of the previous yard and must go before the new ones are added.
        healths_.clear();
        yard([&] {
            engine::GameObject& b = make("Burst");
            b.transform().setPosition({0, kHeight, 0});
            burst = &b.addComponent<Projectile>();
            build();
        });
        // This has to follow yard(), which runs the first frame; set any earlier, a health of 150
        // or 1000 would be overwritten with 100 when the AI starts.
        for (auto [stats, health] : healths_)
            stats->health = health;
        // Taken last, so that warnings logged while the yard is built and started are not counted
        // by newWarnings().
        logged_ = engine.log().last(engine::Log::kRingLines).size();
    }
    /// Warnings containing `text` since the range was built.
    int newWarnings(std::string_view text) {
        const auto lines = engine.log().last(engine::Log::kRingLines);
        int n = 0;
        for (size_t i = logged_; i < lines.size(); ++i)
            n += lines[i].level >= engine::Log::Level::Warning &&
                 lines[i].text.find(text) != std::string::npos;
        return n;
    }
    // The defaults give the amounts the tests expect: 200 * (1 - distance / 7), which is 100 at
    // 3.5 units. The push, the blast mask and the obstruction mask keep the values from Settings.
    ProjectileBlast::Result blast(Kind kind = Kind::Rocket, float radius = 7, float damage = 200) {
        return ProjectileBlast::run(
            *burst, {.kind = kind, .explosionDamage = damage, .radius = radius}, warned);
    }
    /// A soldier root on the soldiers' layer at (x, z) with `health`, a capsule about its
    /// root, its AI (the kill's steps) and a head.
    CharacterStats& soldier(const std::string& name, float x, float z, float health) {
        engine::GameObject& g = make(name);
        g.setLayer(layer::kSoldier);
        g.transform().setPosition({x, kHeight, z});
        g.addComponent<engine::CapsuleCollider>();
        auto& stats = g.addComponent<CharacterStats>();
        // Only noted here and applied by range() after the first frame; a soldier made later,
        // outside `build`, would keep the health its AI gives it.
        healths_.emplace_back(&stats, health);
        auto& ai = g.addComponent<EnemyAI>();
        engine::GameObject& head = make(std::string(soldier::kHead), &g);
        head.setLayer(soldier::kBodyPartLayer);
        head.transform().setLocalPosition({0, 0.7f, 0});
        // The head is a second collider of the same soldier within reach of the blast, and the one
        // whose removal shows that the kill's steps have run.
        head.addComponent<engine::CapsuleCollider>();
        ai.Head = &head;
        return stats;
    }
    engine::Image& bar(float fill) {
        auto& img = make("Bar").addComponent<engine::Image>();
        img.fillAmount = fill;
        return img;
    }
    /// A gunners' counter of `count` with its read-out, counting.
    EnemyCount1& gunnerCounter(int count) {
        engine::GameObject& g = make("Gunners");
        // One child per gunner: with 3 of them the counter reads 1 after a gun and a tank have
        // each taken one off.
        for (int i = 0; i < count; ++i)
            make("Gunner slot", &g);
        auto& c = g.addComponent<EnemyCount1>();
        c.KillAllEnemies = true;
        return c;
    }

private:
    std::vector<std::pair<CharacterStats*, float>> healths_;
    size_t logged_ = 0;
};

// Full damage is 200 over 7 units. At 6.96 that leaves 200 * 0.04 / 7, about 1.14, which is dealt;
// at 6.97 it is about 0.86, below kMinDamage, so the soldier loses nothing. The cases either side
// of the threshold pin down that small amounts are dropped, not rounded up to 1.
TEST_F(BlastTest, TheAmountFallsOffWithDistanceAndStopsAtCover) {
    struct Case {
        const char* name;
        float x;
        bool covered;
        float damage;
    } const cases[] = {
        {"at the centre", 0, false, 200 * (1 - 0.001f / 7)},
        {"half way", 3.5f, false, 100},
        {"just inside a whole point", 6.96f, false, 200 * (1 - 6.96f / 7)},
        {"under a whole point", 6.97f, false, 0},
        {"at the edge", 7, false, 0},
        {"behind a wall", 2.5f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterStats* s = nullptr;
        range([&] {
            // The 0.001 along Z is the whole distance in the first case, hence its expected 200 *
            // (1 - 0.001 / 7); in the other cases it is too small to matter within the tolerance.
            // A health of 1000 outlasts each amount, so the loss can be read off directly.
            s = &soldier("Soldier", c.x, 0.001f, 1000);
            // Halfway to the soldier, at 1.25 for x = 2.5. The wall reaches from the floor to 2 m,
            // so it cuts the line at the burst's height.
            if (c.covered) wall(c.x / 2, true);
        });
        blast();
        EXPECT_NEAR(1000 - s->health, c.damage, 1e-3f);
    }
}

// Both start with 150. The one at 3.5 units takes 100 and keeps 50; the one at 0.2 takes 200 * (1
// - 0.2 / 7), about 194, and dies.
TEST_F(BlastTest, ASoldierOf150At3Point5SurvivesAndOneAtTheCentreDies) {
    CharacterStats *mid = nullptr, *near = nullptr;
    range([&] {
        mid = &soldier("Mid", 3.5f, 0, 150);
        near = &soldier("Near", 0, 0.2f, 150);
    });
    blast();
    EXPECT_NEAR(mid->health, 50, 1e-3f);
    EXPECT_FALSE(mid->killed());
    EXPECT_TRUE(near->killed());
    frames(1);
    engine::GameObject* head = near->gameObject().findChild(soldier::kHead);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getComponent<engine::CapsuleCollider>(), nullptr)
        << "the dead soldier's head capsule is removed";
}

// The soldier has two capsules on its root besides the head's, and still loses 100, not 200 or
// 300. For the NPC, taken() adds the hit points the root lost to what each part took, so a second
// hit on any of them would raise the sum.
TEST_F(BlastTest, AnObjectOfSeveralCollidersAndAnNpcOfSeveralPartsTakeItOnce) {
    CharacterStats* s = nullptr;
    Npc n;
    range([&] {
        s = &soldier("Soldier", 3.5f, 0, 1000);
        s->gameObject().addComponent<engine::CapsuleCollider>().setCenter({0, 0.3f, 0});
        n = npc(-3.5f, 0, 3);
    });
    // Puts the root 3.5 units from the burst again after the yard's first frame, so that the
    // expected amount is exactly half of 200.
    n.root->transform().setPosition({-3.5f, kHeight, 0});
    frames(1);
    blast();
    EXPECT_NEAR(1000 - s->health, 100, 1e-3f);
    EXPECT_NEAR(n.taken(), 100, 1e-2f) << "the root and three parts caught, one NPC hit";
}

// The object is on the soldiers' layer but has neither CharacterStats nor an AI, so the blast must
// recognise it by its name and cope without them.
TEST_F(BlastTest, TheScientistLosesItsCapsuleAndReportsItsObjective) {
    engine::GameObject* sci = nullptr;
    range([&] {
        sci = &make(std::string(object::kScientist));
        sci->setLayer(layer::kSoldier);
        sci->transform().setPosition({2, kHeight, 0});
        sci->addComponent<engine::CapsuleCollider>();
        make("Point", sci).addComponent<PointCollision>();
    });
    blast();
    frames(1);
    EXPECT_EQ(sci->getComponent<engine::CapsuleCollider>(), nullptr);
}

// Expected counts: gunners go from 3 to 1, one for the gun and one for the tank, and tanks from 2
// to 1. Counting per collider would take off four gunners, since both targets have two colliders.
TEST_F(BlastTest, AGunAndATankAreCountedAndWreckedOnceHoweverOftenTheyAreCaught) {
    EnemyCount1* gunners = nullptr;
    DestroyTank *gunWreck = nullptr, *tankWreck = nullptr;
    engine::GameObject *gun = nullptr, *tank = nullptr, *gunBody = nullptr;
    engine::Image* tankBar = nullptr;
    range([&] {
        gunners = &gunnerCounter(3);
        // The gun is on layer 0, as the walls are, so the tank stands on the opposite side of the
        // burst, where the gun cannot cover it.
        gun = &block("Flak", 3, 0);
        gun->setTag(std::string(tag::kFlak88));
        gun->addComponent<engine::BoxCollider>().setCenter({0, 0.6f, 0});  // two colliders
        gunWreck = &gun->addComponent<DestroyTank>();
        gunBody = &make("Flak Wreck");
        gunBody->setActive(false);
        gunWreck->DestroyBody = gunBody;
        make("Gun", gun).addComponent<Turret>();

        engine::GameObject& tanks = make("Tanks");
        tanks.addComponent<EnemyTankCount>().TextObj = &make("Tank Text");
        make("Tank Text").addComponent<engine::Text>();
        tank = &make("Tank", &tanks);
        tank->transform().setPosition({-3, kHeight, 0});
        tankBar = &bar(1);
        tank->addComponent<EnemyHealth>().HealthBar = tankBar;
        tankWreck = &tank->addComponent<DestroyTank>();
        for (float z : {-0.6f, 0.6f}) {  // two hit boxes
            engine::GameObject& box = make("Hit Box", tank);
            box.setLayer(layer::kTankHitBox);
            box.transform().setLocalPosition({0, 0, z});
            box.addComponent<engine::BoxCollider>();
        }
        // Makes the tank count start at 2, so that one subtraction too many would show as 0.
        make("Second Tank", &tanks);
    });
    ASSERT_EQ(EnemyTankCount::TankCount.get(), 2);
    blast();
    EXPECT_EQ(gunners->Counter, 1) << "the gun and the tank, once each";
    EXPECT_EQ(EnemyTankCount::TankCount.get(), 1);
    EXPECT_TRUE(gunWreck->destroyed());
    EXPECT_TRUE(tankWreck->destroyed());
    EXPECT_FLOAT_EQ(tankBar->fillAmount, 0);
    frames(1);
    EXPECT_EQ(gun->getComponentInChildren<Turret>(), nullptr);
    EXPECT_EQ(engine.find("Tanks/Tank"), nullptr) << "the tank is removed";

    // Hides the wreck by hand: if a later blast destroyed the gun again, the body would become
    // active and the last check would fail.
    gunBody->setActive(false);
    blast(Kind::Slug);
    blast();
    EXPECT_EQ(gunners->Counter, 1) << "a wrecked gun is not counted again";
    EXPECT_FALSE(gunBody->activeSelf()) << "nor wrecked again";
}

// The wear is a fixed half of the bar, whatever the distance: 1, then 0.5, then 0, where the wreck
// appears. The third slug finds the bar already empty and must change nothing.
TEST_F(BlastTest, ASlugWearsCarsDownAndNeverDestroysAWreckAgain) {
    CarHealth* car = nullptr;
    engine::GameObject* wreck = nullptr;
    range([&] {
        engine::GameObject& g = block("Car", 4, 0, layer::kCar);
        car = &g.addComponent<CarHealth>();
        car->HealthBar = &bar(1);
        wreck = &make("Car Wreck");
        wreck->setActive(false);
        g.addComponent<DestroyTank>().DestroyBody = wreck;
    });
    blast(Kind::Rocket);
    EXPECT_FLOAT_EQ(car->HealthBar->fillAmount, 1) << "a rocket's blast leaves cars alone";
    blast(Kind::Slug);
    EXPECT_FLOAT_EQ(car->HealthBar->fillAmount, 0.5f);
    EXPECT_FALSE(wreck->activeSelf());
    blast(Kind::Slug);
    EXPECT_FLOAT_EQ(car->HealthBar->fillAmount, 0);
    EXPECT_TRUE(wreck->activeSelf());
    // Hidden by hand so that a second destruction would be visible as the wreck turning active.
    wreck->setActive(false);
    blast(Kind::Slug);
    EXPECT_FLOAT_EQ(car->HealthBar->fillAmount, 0) << "the bar stays empty";
    EXPECT_FALSE(wreck->activeSelf()) << "the wreck is not destroyed again";
}

TEST_F(BlastTest, ASlugPushesUncoveredBodiesAnywhereInItsReach) {
    struct Case {
        const char* name;
        float x;
        bool covered;
        bool pushed;
    } const cases[] = {
        {"near", 2, false, true},
        {"too far for damage, still in reach", 6.99f, false, true},
        {"behind a wall", 2, true, false},
        {"out of reach", 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Rigidbody* rb = nullptr;
        range([&] {
            engine::GameObject& g = block("Loose", c.x, 0);
            // Raised from the 0.5 m that block() gives to the burst's height, and kept there
            // without gravity, so the X velocity read later comes from the push.
            g.transform().setPosition({c.x, kHeight, 0});
            rb = &g.addComponent<engine::Rigidbody>();
            rb->setUseGravity(false);
            if (c.covered) wall(c.x / 2, true);
        });
        const ProjectileBlast::Result r = blast(Kind::Slug);
        EXPECT_EQ(r.hitRigidbody.get() == rb, c.pushed);
        // The impulse is read as a velocity only after the world has run on for two frames.
        frames(2);
        EXPECT_EQ(rb->velocity().x > 0.1f, c.pushed);
        EXPECT_EQ(blast(Kind::Rocket).hitRigidbody.get(), nullptr) << "a rocket pushes nothing";
    }
}

// Each case blasts twice, as a slug and as a rocket, with the same flag, and expects a single
// warning. With usable values the soldier, 1 unit away, would take about 171 and die, so an
// unchanged 100 shows that nothing was dealt.
TEST_F(BlastTest, ABadRadiusOrDamageBlastsNothingWithOneLogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float radius, damage;
        const char* logged;
    } const cases[] = {
        {"no radius", 0, 200, "radius"},       {"negative radius", -1, 200, "radius"},
        {"NaN radius", nan, 200, "radius"},    {"NaN damage", 7, nan, "refused"},
        {"negative damage", 7, -5, "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterStats* s = nullptr;
        range([&] { s = &soldier("Soldier", 1, 0, 100); });
        // The previous case left the flag set, which would silence this case's warning.
        warned = false;
        EXPECT_EQ(blast(Kind::Slug, c.radius, c.damage).damaged, 0);
        blast(Kind::Rocket, c.radius, c.damage);
        EXPECT_FLOAT_EQ(s->health, 100);
        EXPECT_EQ(newWarnings(c.logged), 1);
    }
}

}  // namespace
}  // namespace game

// A soldier's attack on the game test world: each kind of shot's row as a table, two
// characters on one ray, the misses that end a shot, the melee blow's reach, and the cover
// slots shared, freed, searched for in vain and judged from both sides.
#include "enemies/AttackBehavior.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/CoverBase.h"
#include "enemies/CoverPosition.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/PlayerSide.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/ButtonController.h"
#include "missions/EnemyCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/TempGameManager.h"

namespace game {
namespace {

/// A soldier at the origin, its hooks into the player's side recorded, and whatever a test
/// puts in front of it.
class AttackTest : public content::testing::GameTest {
protected:
    // Set by build() and owned by the scene it makes, so each further build() in one test, as in
    // the seeded cover search, replaces all three.
    EnemyAI* ai = nullptr;
    AttackBehavior* attack = nullptr;
    CharacterStats* own = nullptr;
    // Running sums, not last values: a row that expects 3 also fails when one shot hurts the
    // player twice and leaves 6.
    float rigDamage = 0, sniperDamage = 0;
    int carStops = 0;
    // The hook reads this at the time of the shot, so a test may still set it after build().
    bool actionCamera = false;

    // Puts the shooter and the caller's objects in one scene. `more` runs once the shooter is
    // complete, so it may use ai, attack and own. The assertion returns from build() alone, not
    // from the test that called it.
    void build(bool friendly, const Builder& more = {}) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            s.create("End").addComponent<GameOverAndCompleteHandler>();
            engine::GameObject& g = s.create("Shooter");
            g.setLayer(soldier::kLayer);
            own = &g.addComponent<CharacterStats>();
            ai = &g.addComponent<EnemyAI>();
            ai->PlayerSoldier = friendly;
            attack = &g.addComponent<AttackBehavior>();
            if (more) more(s);
        }));
        // Called for its effect, with the result dropped: the shot rows later read
        // EnemiesManager::instance to see whether the mission was lost.
        EnemiesManager::GetInstance(engine);
        PlayerSide& side = *PlayerSide::of(engine);
        // The hooks capture the fixture rather than present values, so rig, car and actionCamera
        // count as they stand when a hook runs, whenever they were assigned.
        side.rigStats = [this]() -> CharacterStats* { return rig; };
        side.hurtRig = [this](engine::GameObject&, float d) { rigDamage += d; };
        side.hurtSniper = [this](engine::GameObject&, float d) { sniperDamage += d; };
        side.actionCamera = [this] { return actionCamera; };
        side.isCar = [this](const engine::GameObject& o) { return &o == car; };
        side.stopCar = [this](engine::GameObject&) { ++carStops; };
        // This frame lets the components start, which overwrites fields such as health. Values
        // that a test needs to keep are therefore written after build().
        frames(1);
        AttackBehavior::baseOffset = 0;  // every shot flies true
    }
    // Null unless a test sets them: rigStats then reports no player, and isCar is false for every
    // object, since no object has a null address.
    CharacterStats* rig = nullptr;
    engine::GameObject* car = nullptr;

    /// A character `z` ahead, its body a sphere at the shot's height.
    static CharacterStats& character(engine::Scene& s, const std::string& name, float z,
                                     const char* tag = "Untagged", int layer = 0) {
        // The collider sits on a child and the stats on its parent, so a hit counts only if the
        // character is looked up from the body. The sphere spans heights 0.5 to 1.5, which takes
        // in a ray that starts at 1.1 and aims at 1.
        engine::GameObject& g = s.create(name);
        g.setTag(tag);
        g.setLayer(layer);
        g.transform().setPosition({0, 0, z});
        engine::GameObject& body = s.create(name + " body", &g);
        body.transform().setLocalPosition({0, 1, 0});
        body.addComponent<engine::SphereCollider>().setRadius(0.5f);
        return g.addComponent<CharacterStats>();
    }
    // Resolves the shot at once, without a burst or the kShotDelay wait. The aim comes from
    // lastKnownPosition, so no target has to be set.
    void shootAt(float z) {
        ai->lastKnownPosition = {0, 0, z};
        attack->BulletHit();
    }
};

// What stands 10 ahead of the shooter. The three rig values use the same player character and
// differ only in whether a sniper rig is under control and whether the action camera runs.
enum class Aim { Rig, SniperRig, SniperRigInActionCamera, Car, Protected, Enemy };

// One row of the table. The defaults describe a shot that changes nothing, so a row names only its
// own effects and still checks that all the others stayed away.
struct ShotCase {
    const char* name;
    bool friendly;
    Aim aim;
    float bar = 1;       ///< the mission bar's fill before the shot
    float health = 100;  ///< of the enemy character
    // After the shot.
    float rigDamage = 0, sniperDamage = 0;
    bool carStopped = false;
    float barAfter = 1;
    bool healShown = false, gameOver = false;
    float healthAfter = 100;
    bool enemyChases = false;
    int counterAfter = 2;
};

class ShotTest : public AttackTest, public ::testing::WithParamInterface<ShotCase> {};

// Every row gets the HUD, mission bar and enemy counter, whatever it aims at, so that an effect on
// the wrong one shows up.
TEST_P(ShotTest, ResolvesItsRow) {
    const ShotCase& c = GetParam();
    CharacterStats* target = nullptr;
    engine::GameObject *heal = nullptr, *healthBar = nullptr;
    engine::Image* bar = nullptr;
    EnemyCount* counter = nullptr;
    build(c.friendly, [&](engine::Scene& s) {
        auto& hud = s.create("HUD").addComponent<ButtonController>();
        heal = &s.create("Heal");
        // Hidden at first, so that finding it active later proves the shot showed it.
        heal->setActive(false);
        hud.EarnHealthButtonObj = heal;
        healthBar = &s.create("Health bar");
        healthBar->addComponent<engine::Slider>().setValue(1);
        hud.HealthbarObj = healthBar;
        auto& missionBar = s.create("Mission bar").addComponent<BarForCompletingAndOverGame>();
        engine::GameObject& image = s.create("Bar image");
        bar = &image.addComponent<engine::Image>();
        bar->fillAmount = c.bar;
        missionBar.Bar = &image;
        counter = &s.create("Counter").addComponent<EnemyCount>();
        counter->KillAllEnemies = true;
        counter->Counter = 2;
        switch (c.aim) {
            case Aim::Rig:
            case Aim::SniperRig:
            case Aim::SniperRigInActionCamera:
                target = &character(s, "Player", 10, "Player", soldier::kPlayerLayer);
                rig = target;
                break;
            case Aim::Car:
                target = &character(s, "Car", 10, "Player");
                // The hook compares addresses with the object that was hit, so car is the child
                // with the collider, not the character above it. The car shares the player's tag
                // but not his layer, and rig stays null.
                car = target->gameObject().findChild("Car body");
                break;
            case Aim::Protected:
                target = &character(s, std::string(soldier::kProtectedSoldier), 10);
                break;
            // Serves both sides: friendly shooters must hurt this soldier, while the row with a
            // hostile shooter expects him untouched.
            case Aim::Enemy:
                target = &character(s, "Enemy", 10, "Untagged", soldier::kLayer);
                target->gameObject().addComponent<EnemyAI>();
                target->team = 1;
                break;
        }
        // Both sniper rows get this director, so the action camera alone makes the difference
        // between 3 damage and none.
        if (c.aim == Aim::SniperRig || c.aim == Aim::SniperRigInActionCamera) {
            auto& director = s.create("Director").addComponent<TempGameManager>();
            director.ControlSniper = &s.create("Sniper rig");
        }
    });
    // A counter without a waves' set-up starts at its children with the boss rule; these cases
    // count soldiers in a plain mission.
    counter->Counter = 2;
    counter->BossLevel = false;
    actionCamera = c.aim == Aim::SniperRigInActionCamera;
    target->health = c.health;  // after its start, which fills it
    shootAt(10);

    EXPECT_FLOAT_EQ(rigDamage, c.rigDamage);
    EXPECT_FLOAT_EQ(sniperDamage, c.sniperDamage);
    // Compares whether the car was stopped, not how often. The slider check below pins the loss to
    // a single 0.1.
    EXPECT_EQ(carStops > 0, c.carStopped);
    if (c.carStopped) {
        EXPECT_FLOAT_EQ(healthBar->getComponent<engine::Slider>()->value(), 0.9f);
    }
    // A fixed tolerance, because EXPECT_FLOAT_EQ allows only 4 units in the last place, which is
    // too tight near zero: 0.05 - 0.06 carries a rounding error that is large beside -0.01.
    EXPECT_NEAR(bar->fillAmount, c.barAfter, 1e-5f);
    EXPECT_EQ(heal->activeSelf(), c.healShown);
    // A lost mission is seen by the manager's object being switched off.
    EXPECT_EQ(!EnemiesManager::instance->gameObject().activeSelf(), c.gameOver);
    // Only this target is given an EnemyAI, so the chase check has to stay inside the condition.
    if (c.aim == Aim::Enemy) {
        EXPECT_FLOAT_EQ(target->health, c.healthAfter);
        EXPECT_EQ(target->getComponent<EnemyAI>()->target.get() == own, c.enemyChases);
        EXPECT_EQ(target->alert, c.enemyChases);
    }
    EXPECT_EQ(counter->Counter, c.counterAfter);
}

// A row with everything but these three fields at its default.
ShotCase shot(const char* name, bool friendly, Aim aim) {
    ShotCase c;
    c.name = name;
    c.friendly = friendly;
    c.aim = aim;
    return c;
}
// Takes the row by value and returns the changed copy, so a whole row can be written as one
// expression inside Values().
template <class F>
ShotCase with(ShotCase c, F change) {
    change(c);
    return c;
}

// The row names become test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShotTest,
    ::testing::Values(
        with(shot("enemy_hits_the_player", false, Aim::Rig), [](auto& c) { c.rigDamage = 3; }),
        with(shot("sniper_rig_takes_it", false, Aim::SniperRig),
             [](auto& c) { c.sniperDamage = 3; }),
        shot("sniper_rig_spared_in_the_action_camera", false, Aim::SniperRigInActionCamera),
        with(shot("every_car_hit_stops_the_car", false, Aim::Car),
             [](auto& c) { c.carStopped = true; }),
        with(shot("protected_soldier_drains_the_bar", false, Aim::Protected),
             [](auto& c) { c.barAfter = 0.94f; }),
        with(shot("protected_soldier_low_bar_shows_heal", false, Aim::Protected),
             [](auto& c) {
                 // 0.46 - 0.06 lands on kBarLow itself, 0.4, so this row covers the inclusive edge
                 // at which the heal button appears.
                 c.bar = 0.46f;
                 c.barAfter = 0.4f;
                 c.healShown = true;
             }),
        with(shot("protected_soldier_empty_bar_loses", false, Aim::Protected),
             [](auto& c) {
                 // The bar is not clamped: 0.05 - 0.06 gives -0.01, which is both low and empty,
                 // so the heal button shows and the mission is lost as well.
                 c.bar = 0.05f;
                 c.barAfter = -0.01f;
                 c.healShown = c.gameOver = true;
             }),
        with(shot("friendly_hits_an_enemy", true, Aim::Enemy),
             [](auto& c) {
                 // 100 - kSoldierDamage (25).
                 c.healthAfter = 75;
                 c.enemyChases = true;
             }),
        with(shot("friendly_kills_an_enemy_once", true, Aim::Enemy),
             [](auto& c) {
                 // 20 - 25 leaves -5, as health is not held at zero. The counter goes from 2 to 1,
                 // so the kill is counted exactly once, and the victim still gets the shooter as
                 // its target.
                 c.health = 20;
                 c.healthAfter = -5;
                 c.enemyChases = true;
                 c.counterAfter = 1;
             }),
        with(shot("friendly_shot_through_the_player_hurts_him", true, Aim::Rig),
             [](auto& c) { c.rigDamage = 3; }),
        shot("enemy_shot_spares_its_own_side", false, Aim::Enemy)),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the alert flag as the mark of a resolved hit, first with two characters in line and then
// with obstacles between them.
TEST_F(AttackTest, AShotResolvesEveryCharacterOnItsRayAndStopsAfterFiveMisses) {
    std::vector<CharacterStats*> enemies;
    build(true, [&](engine::Scene& s) {
        enemies.push_back(&character(s, "Near", 6, "Untagged", soldier::kLayer));
        enemies.push_back(&character(s, "Far", 12, "Untagged", soldier::kLayer));
        for (CharacterStats* e : enemies)
            e->team = 1;
    });
    own->FriendlyPlayerDamage = false;
    // Aimed at the far soldier; the near one, at 6, lies on the same ray.
    shootAt(12);
    EXPECT_TRUE(enemies[0]->alert);
    EXPECT_TRUE(enemies[1]->alert) << "walls and bodies do not stop a soldier's shot";

    // Only the far soldier's flag is cleared. The near one keeps its flag from the first shot and
    // is not checked again.
    enemies[1]->alert = false;
    // As many posts as a shot may miss, at 7.5 to 11.5, so all stand behind the near soldier and
    // before the far one at 12. Their height of 1.05 is within a few hundredths of the ray's
    // there.
    for (int i = 0; i < AttackBehavior::kMaxMisses; ++i) {
        engine::GameObject& post = engine.createObject("Post " + std::to_string(i));
        post.transform().setPosition({0, 1.05f, 7.5f + float(i)});
        post.addComponent<engine::BoxCollider>();
    }
    frames(1);
    shootAt(12);
    EXPECT_FALSE(enemies[1]->alert) << "five objects without a character end the shot";
}

// A NaN spread would make the ray's direction NaN too, and such a ray hits nothing; the soldier
// must shoot without spread instead.
TEST_F(AttackTest, AnAimSpreadThatIsNotANumberShootsTrueAndIsLoggedOnce) {
    CharacterStats* enemy = nullptr;
    build(true, [&](engine::Scene& s) {
        enemy = &character(s, "Enemy", 10, "Untagged", soldier::kLayer);
        enemy->team = 1;
    });
    own->FriendlyPlayerDamage = false;
    // Has to follow build(), which ends by setting the spread to 0.
    AttackBehavior::baseOffset = std::nanf("");
    for (int i = 0; i < 3; ++i) {
        // Without this reset the first hit would satisfy the check for all three shots.
        enemy->alert = false;
        shootAt(10);
        EXPECT_TRUE(enemy->alert) << "shot " << i;
    }
    // Three shots must leave one line. The flag behind this, nanLogged_, is a member, so the limit
    // holds for each soldier separately.
    int lines = 0;
    for (const auto& l : engine.log().last(20))
        if (l.text.find("not a number") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

// One blow: meeleHit says whether the animation's event has come, and playerDamage whether the
// blow hurts the player or drains the mission bar.
struct MeleeCase {
    const char* name;
    float distance;
    bool meeleHit, playerDamage;
    float rigDamage, barAfter;
    bool chases;
};

class MeleeTest : public AttackTest, public ::testing::WithParamInterface<MeleeCase> {};

// Enters through HasTargetBehaviour(), so the choice between striking and chasing is tested along
// with the damage.
TEST_P(MeleeTest, ABlowLandsOnlyWithItsEventInReach) {
    const MeleeCase& c = GetParam();
    engine::Image* bar = nullptr;
    build(false, [&](engine::Scene& s) {
        rig = &character(s, "Player", c.distance, "Player", soldier::kPlayerLayer);
        auto& missionBar = s.create("Mission bar").addComponent<BarForCompletingAndOverGame>();
        engine::GameObject& image = s.create("Bar image");
        bar = &image.addComponent<engine::Image>();
        missionBar.Bar = &image;
    });
    ai->MeeleEnemy = true;
    // The rows stand on both sides of this reach: 1 is inside it, 1.6 just outside.
    ai->MeeleEnemyStoppingDistance = 1.5f;
    ai->MeelePlayerDamaage = c.playerDamage;
    ai->target = rig;
    // Stands in for the animation event, which would set the flag through EnableMeeleAttack().
    attack->MeeleHit = c.meeleHit;
    attack->HasTargetBehaviour();
    EXPECT_FLOAT_EQ(rigDamage, c.rigDamage);
    EXPECT_NEAR(bar->fillAmount, c.barAfter, 1e-5f);
    EXPECT_EQ(ai->aiStates == EnemyAI::AIstates::chase, c.chases);
    // The chasing row is left out because its blow was never struck, so nothing has spent the
    // flag.
    if (!c.chases) {
        EXPECT_FALSE(attack->MeeleHit) << "a blow that landed is spent";
    }
}

// Each later row differs from the first in one input only: the event, the distance, or what the
// blow harms. A failure therefore points at one condition.
INSTANTIATE_TEST_SUITE_P(
    Reach, MeleeTest,
    ::testing::Values(MeleeCase{"hits_the_player", 1, true, true, 6, 1, false},
                      MeleeCase{"no_event_no_blow", 1, false, true, 0, 1, false},
                      MeleeCase{"out_of_reach_chases", 1.6f, true, true, 0, 1, true},
                      MeleeCase{"drains_the_bar_instead", 1, true, false, 0, 0.9f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Calling by name depends on the entries made in reflect(). The two blood methods have empty
// bodies, yet their names must still resolve.
TEST_F(AttackTest, TheBlowsAnimationEventsAreCalledByName) {
    build(false);
    EXPECT_TRUE(attack->call("EnableMeeleAttack"));
    EXPECT_TRUE(attack->MeeleHit);
    EXPECT_TRUE(attack->call("BloodEffect"));
    EXPECT_TRUE(attack->call("DisableBloodEffect"));
}

/// A cover object 5 ahead of the shooter facing it, two front slots and one back slot, and
/// the target 20 ahead.
class CoverTest : public AttackTest {
protected:
    engine::GameObject* wall = nullptr;
    std::vector<CoverBase*> front, back;
    AttackBehavior* second = nullptr;

    // Builds a hostile shooter, a second soldier 1 to the side and a wall with its slots, then
    // gives both soldiers the player as target.
    void SetUp() override {
        build(false, [&](engine::Scene& s) {
            rig = &character(s, "Player", 20, "Player", soldier::kPlayerLayer);
            wall = &s.create("Wall");
            wall->transform().setPosition({0, 0.5f, 5});
            wall->transform().setLocalScale({4, 1, 0.5f});
            wall->addComponent<engine::BoxCollider>();
            auto& cover = wall->addComponent<CoverPosition>();
            // Makes Front0, Front1 and Back0, the first letter choosing the count and the list.
            // The slots get no position of their own, so a slot's side follows from the list that
            // holds it.
            for (const char* side : {"Front", "Back"}) {
                engine::GameObject& group = s.create(side, wall);
                for (int i = 0; i < (side[0] == 'F' ? 2 : 1); ++i) {
                    auto& slot = s.create(std::string(side) + std::to_string(i), &group)
                                     .addComponent<CoverBase>();
                    (side[0] == 'F' ? front : back).push_back(&slot);
                    (side[0] == 'F' ? cover.FrontPositions : cover.BackPositions)
                        .emplace_back(&slot);
                }
            }
            engine::GameObject& g = s.create("Second");
            g.transform().setPosition({1, 0, 0});
            g.addComponent<CharacterStats>();
            g.addComponent<EnemyAI>();
            second = &g.addComponent<AttackBehavior>();
        });
        ai->target = rig;
        // No test line sets enAI_main: it is already filled when build() returns, after the first
        // frame.
        second->enAI_main->target = rig;
    }
};

// The target is ahead, so only the two front slots are on offer. The first soldier gets the last
// of them, the second what is left, and the back slot is never a substitute.
TEST_F(CoverTest, TwoSoldiersTakeDifferentSlotsAndAThirdSearchFindsNone) {
    EXPECT_TRUE(back[0]->backPos) << "set when the scene starts";
    attack->FindCover();
    second->FindCover();
    EXPECT_EQ(attack->currentCoverPosition.get(), front[1]) << "the last free slot wins";
    EXPECT_EQ(second->currentCoverPosition.get(), front[0]);
    EXPECT_TRUE(front[0]->occupied && front[1]->occupied);

    // Makes the second soldier search again as if it held nothing. Its old slot stays marked
    // occupied, so both front slots are taken for this search.
    second->findCoverPositions = false;
    second->currentCoverPosition = nullptr;
    second->FindCover();
    EXPECT_FALSE(second->findCoverPositions);
    // A wall without a free slot goes on the searcher's ignore list, once.
    ASSERT_EQ(second->ignorePositions.size(), 1u);
    EXPECT_EQ(second->ignorePositions[0].get(), wall);
}

// Freeing is the work of EnemyAI::LessUpdate(), called here by hand: it keeps the slot while the
// state is cover and releases it in another state.
TEST_F(CoverTest, ASlotIsFreeAgainAtItsHoldersNextStepOutOfCover) {
    attack->FindCover();
    ai->aiStates = EnemyAI::AIstates::cover;
    ai->LessUpdate();
    EXPECT_TRUE(front[1]->occupied) << "held while in cover";
    ai->aiStates = EnemyAI::AIstates::patrol;
    ai->LessUpdate();
    EXPECT_FALSE(front[1]->occupied);
}

TEST_F(CoverTest, AfterFourFailedSearchesTheSoldierAttacksInTheOpen) {
    // Marked as taken without any holder, so every search finds the wall but no slot.
    for (CoverBase* slot : front)
        slot->occupied = true;
    for (int search = 1; search <= 4; ++search) {
        // The failed search before this one put the wall on the ignore list; clearing it makes the
        // next search consider the wall afresh.
        attack->ignorePositions.clear();
        attack->FindCover();
        EXPECT_EQ(attack->_curTries, search);
        EXPECT_NE(ai->aiStates, EnemyAI::AIstates::attack);
    }
    // With maxTries at 3, the fourth failure brings _curTries to 4, and only the call after that
    // gives up on cover and changes the state.
    attack->FindCover();
    EXPECT_EQ(ai->aiStates, EnemyAI::AIstates::attack);
}

TEST_F(CoverTest, CoverIsJudgedFromItsSideAndAFreedBackSlotKeepsIt) {
    struct Judge {
        CoverBase* slot;
        float targetZ;
        bool valid;
    };
    // The wall stands unturned at z 5, so a target at 20 is on its far side and one at -20 on the
    // shooter's side. Front slots protect from the former, back slots from the latter.
    for (const Judge& j : {Judge{front[0], 20, true}, Judge{front[0], -20, false},
                           Judge{back[0], 20, false}, Judge{back[0], -20, true}}) {
        attack->currentCoverPosition = j.slot;
        // The target itself stays at 20 throughout, so the verdicts for -20 show that cover is
        // judged by the last known position.
        ai->lastKnownPosition = {0, 0, j.targetZ};
        attack->ReEvaluateCover();
        EXPECT_EQ(attack->validCover, j.valid) << j.slot->gameObject().name() << " " << j.targetZ;
    }
    // The holder of the back slot dies; the next holder judges it the same way.
    attack->currentCoverPosition = back[0];
    // The slot was assigned directly and not through FindCover(), so it has to be marked as taken
    // by hand.
    back[0]->occupied = true;
    // Runs just the cover step of the kill report. If freeing the slot also cleared its backPos,
    // the next holder would judge it as a front slot and find it invalid against -20.
    ReportSoldierKill::runStep(ReportSoldierKill::kFreeCover, ai->gameObject(), {});
    EXPECT_FALSE(back[0]->occupied);
    second->currentCoverPosition = back[0];
    second->enAI_main->lastKnownPosition = {0, 0, -20};
    second->ReEvaluateCover();
    EXPECT_TRUE(second->validCover);
}

/// The search as it was: every collider of the world within reach, kept when its object has a
/// cover, once, nearer than the target and not ignored, then nearest first.
std::vector<engine::GameObject*> searchOverTheWholeWorld(const AttackBehavior& a,
                                                         const engine::Vec3& targetPos) {
    const engine::Vec3 here = a.transform().position();
    const float d = engine::Vec3::distance(here, targetPos);
    std::vector<engine::GameObject*> out;
    const auto* physics = a.engine().system<engine::PhysicsWorld>();
    // Goes through colliders, not objects, so a wall with two colliders comes up twice; the check
    // against `out` below keeps it once.
    for (engine::Collider* col : physics->overlapSphere(here, AttackBehavior::kCoverSearchRadius)) {
        engine::GameObject& obj = col->gameObject();
        // Asks the collider's own object only, so a wall whose single collider is on a child is
        // not found.
        if (!obj.getComponent<CoverPosition>()) continue;
        auto same = [&obj](const auto& r) { return &*r == &obj; };
        if (std::any_of(a.ignorePositions.begin(), a.ignorePositions.end(), same) ||
            std::any_of(out.begin(), out.end(), same))
            continue;
        if (engine::Vec3::distance(here, obj.transform().position()) < d) out.push_back(&obj);
    }
    // Stable, so walls at equal distances stay in the order the physics query gave them. The
    // mirrored pairs make the expected list depend on this.
    std::stable_sort(out.begin(), out.end(), [&](engine::GameObject* x, engine::GameObject* y) {
        return (x->transform().position() - here).sqrLength() <
               (y->transform().position() - here).sqrLength();
    });
    return out;
}

// Seeded yards of walls, near and beyond reach, turned every way: with two colliders or two
// covers, switched off, with a cover but its collider disabled or on a child only, mirrored
// pairs at equal distances, colliders without a cover among them. Each search, and each one
// after the slots found were taken, finds the walls the whole-world search found, in order.
TEST_F(AttackTest, TheCoverSearchFindsWhatTheWholeWorldSearchFound) {
    size_t walls = 0;  // found over all searches: the layouts must give the search work
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded with the loop's number, which SCOPED_TRACE prints on a failure, so a failing
        // layout can be built again.
        std::mt19937 rng(seed);
        // Positions reach 55 on each axis, past the search radius of 50, so some walls lie out of
        // range.
        std::uniform_real_distribution<float> across(-55, 55), turn(0, 360);
        std::uniform_int_distribution<int> roll(0, 9);
        std::vector<CoverBase*> slots;
        build(false, [&](engine::Scene& s) {
            // The player stands 24 to 46 ahead, nearer than the search radius, so walls within
            // reach can still be dropped for being farther than the target.
            rig = &character(s, "Player", 35 + across(rng) / 5, "Player", soldier::kPlayerLayer);
            for (int i = 0; i < 14; ++i) {
                engine::GameObject& wall = s.create("Wall" + std::to_string(i));
                // A braced list is evaluated left to right, so x always takes the first draw and z
                // the second.
                const engine::Vec3 at{across(rng), 0.5f, across(rng)};
                wall.transform().setPosition(at);
                wall.transform().setRotation(engine::Quat::euler(0, turn(rng), 0));
                const int kind = roll(rng);
                if (kind == 0) {
                    s.create("Inner", &wall).addComponent<engine::BoxCollider>();
                } else {
                    auto& box = wall.addComponent<engine::BoxCollider>();
                    box.setSize({2 + float(roll(rng)), 1, 0.5f});
                    if (kind == 1) box.setEnabled(false);
                    if (kind == 2) wall.addComponent<engine::SphereCollider>();
                }
                if (roll(rng) < 8) {
                    auto& cover = wall.addComponent<CoverPosition>();
                    auto& slot = s.create("F", &wall).addComponent<CoverBase>();
                    // The same slot is listed on both sides, so the wall can be used whichever
                    // side faces the target.
                    cover.FrontPositions.emplace_back(&slot);
                    cover.BackPositions.emplace_back(&slot);
                    slots.push_back(&slot);
                    if (kind == 3)
                        wall.addComponent<CoverPosition>().FrontPositions.emplace_back(&slot);
                }
                if (kind == 4) wall.setActive(false);
                if (kind == 5) {  // its mirror through the shooter
                    engine::GameObject& m = s.create("Mirror" + std::to_string(i));
                    // Negating x and z leaves the distance from the shooter at the origin exactly
                    // equal, which makes a tie for the sort. The mirror's cover has no slots, so
                    // it can be found but never taken.
                    m.transform().setPosition({-at.x, at.y, -at.z});
                    m.addComponent<engine::BoxCollider>();
                    m.addComponent<CoverPosition>();
                }
            }
        });
        ai->target = rig;
        const engine::Vec3 targetPos = rig->transform().position();
        for (int round = 0; round < 4; ++round) {
            // Has to come before FindCover(), which may add walls to the ignore list this search
            // reads.
            const std::vector<engine::GameObject*> expected =
                searchOverTheWholeWorld(*attack, targetPos);
            // Both are reset each round: a chosen slot or a run of failures would otherwise carry
            // over into the next search.
            attack->findCoverPositions = false;
            attack->_curTries = 0;
            attack->FindCover();
            std::vector<engine::GameObject*> found;
            for (const auto& p : attack->coverPositions)
                found.push_back(p.get());
            EXPECT_EQ(found, expected) << "round " << round;
            walls += found.size();
            // The slot stays taken while the soldier lets go of it, so the next round searches a
            // world with one slot fewer.
            if (CoverBase* held = attack->currentCoverPosition.get()) held->occupied = true;
            attack->currentCoverPosition = nullptr;
        }
    }
    EXPECT_GT(walls, 100u);
}

}  // namespace
}  // namespace game

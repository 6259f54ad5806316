/*
 * Runs the patrol yard as a live scene and checks soldiers by what they do over time. The fixture
 * registers and loads the yard, then each test fetches soldiers by object name, steps frames or
 * seconds, and reads positions, AI states and animator states. The tests cover a crossing of the
 * dock gap, two guards taking cover and firing, and two sleepers of which one stops after the
 * briefing.
 */
#include "content/soldiers/PatrolYard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/FPSPlayer.h"
#include "content/soldiers/SoldierAnims.h"
#include "content/testing/GameTest.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/CoverBase.h"
#include "enemies/EnemyAI.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"

namespace content::soldiers {
namespace {

using engine::GameObject;
using engine::Vec3;
using State = game::EnemyAI::AIstates;

/// The yard loaded as the executable loads it, with the names a test follows.
class YardTest : public testing::GameTest {
protected:
    // The scene has to be registered before it can be loaded by name; the assertion ends the test
    // at once if the load fails.
    void SetUp() override {
        registerPatrolYard(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(kPatrolYard));
    }
    // A wrong name records a failure but still returns a valid reference, the ground, so the test
    // goes on instead of dereferencing null. This needs an object called "Ground" in the yard.
    GameObject& find(const char* name) {
        GameObject* g = engine.find(name);
        EXPECT_NE(g, nullptr) << name;
        return g ? *g : *engine.find("Ground");
    }
    game::EnemyAI& ai(const char* name) { return *find(name).getComponent<game::EnemyAI>(); }
    float playerHealth() { return engine.findObjectOfType<game::FPSPlayer>()->hitPoints; }
    static float flat(const Vec3& a, const Vec3& b) {
        return Vec3::distance({a.x, 0, a.z}, {b.x, 0, b.z});
    }
};

TEST_F(YardTest, LinkSoldierCrossesTheGapOnTheLinkInTheAirAndLands) {
    GameObject& g = find("Link Soldier");
    auto* agent = g.getComponent<engine::NavMeshAgent>();
    auto* anim = g.getComponent<engine::Animator>();
    // The edge of the east dock that faces the gap, half a dock length below its x position. The
    // soldier counts as across 0.3 past it.
    const float gapEast = kDockEast.at.x - kDockLength / 2;
    bool crossed = false, airOnLink = false, landed = false;
    float lowest = g.transform().position().y;
    for (int i = 0; i < 20 * 30 && !landed; ++i) {
        frames(1);
        lowest = std::min(lowest, g.transform().position().y);
        const bool air = anim->getCurrentStateInfo(0).isName(kAir);
        // Latched: one frame with both the link and the air state is enough, while the landing
        // test below looks at the link and the animator as they are now.
        if (agent->isOnOffMeshLink()) airOnLink = airOnLink || air;
        crossed = crossed || g.transform().position().x > gapEast + 0.3f;
        // Off the link on the far dock, the landing leads back to walking.
        landed = crossed && !agent->isOnOffMeshLink() && !air &&
                 !anim->getCurrentStateInfo(0).isName(kLand) && airOnLink;
    }
    EXPECT_TRUE(airOnLink) << "the animator shows the jump while the agent is on the link";
    EXPECT_TRUE(crossed);
    EXPECT_TRUE(landed) << "the soldier stays in the air pose after the link";
    // A flag left up would send the animator back into the air state from any state.
    EXPECT_FALSE(anim->getBool("onAir"));
    // The docks' tops only: the soldier never came down into the gap or onto the ground.
    EXPECT_GT(lowest, kDockHeight - 0.1f);
}

TEST_F(YardTest, GuardsSpotThePlayerTakeTheFarSlotsAndShootHim) {
    auto& a = ai(kGuardA.name);
    auto& b = ai(kGuardB.name);
    // Both guards must be attacking in the same check, not one after the other.
    ASSERT_TRUE(
        until([&] { return a.aiStates == State::attack && b.aiStates == State::attack; }, 12));
    for (game::EnemyAI* guard : {&a, &b}) {
        SCOPED_TRACE(guard->gameObject().name());
        auto* attack = guard->getComponent<game::AttackBehavior>();
        game::CoverBase* slot = attack->currentCoverPosition.get();
        ASSERT_NE(slot, nullptr);
        EXPECT_FALSE(slot->backPos) << "the wall's far side shields them from the player";
        EXPECT_LT(flat(guard->transform().position(), slot->position().transform().position()),
                  1.0f);
        EXPECT_TRUE(guard->getComponent<game::CharacterStats>()->hasCover);
    }
    EXPECT_TRUE(until([&] { return playerHealth() < 100; }, 10)) << "their bursts hurt him";
    // The sentry, its back to the player, and the far patrols never noticed.
    for (const char* calm : {kSentry.name, "Route Soldier", "Loop Soldier", "Link Soldier"})
        EXPECT_EQ(ai(calm).aiStates, State::patrol) << calm;
    EXPECT_LT(flat(find(kSentry.name).transform().position(), kSentry.at), 0.05f);
}

TEST_F(YardTest, TheFarSleeperStopsWhenTheBriefingEnds) {
    GameObject& far = find("Far Sleeper");
    GameObject& near = find("Near Sleeper");
    const Vec3 farStart = far.transform().position();
    // One second of the briefing is left here. The next 1.5 seconds end half a second after it, so
    // the stop position is taken once the far sleeper has had time to halt.
    seconds(kBriefingTime - 1);
    EXPECT_GT(flat(far.transform().position(), farStart), 1.0f) << "it walks during the briefing";
    seconds(1.5f);
    const Vec3 farStop = far.transform().position(), nearThen = near.transform().position();
    seconds(4);
    EXPECT_LT(flat(far.transform().position(), farStop), 0.3f) << "beyond the active range";
    EXPECT_GT(flat(near.transform().position(), nearThen), 1.0f) << "within it";
}

}  // namespace
}  // namespace content::soldiers

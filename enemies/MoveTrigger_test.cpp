/*
 * Runs a guide through the first link of a two-trigger chain and checks the hand-over. The yard
 * callback builds the scene when start() loads it, so the pointers it fills are valid only after
 * that call. The player stands in the first volume and far from the second, which separates
 * switching a trigger on from setting it off.
 */
#include "enemies/MoveTrigger.h"

#include <gtest/gtest.h>

#include "enemies/NpcTestWorld.h"

namespace game::testing {
namespace {

using engine::Vec3;

TEST_F(NpcTest, MoveTriggersLeadTheirNpcOnFromOneToTheNext) {
    MoveTrigger *first = nullptr, *second = nullptr;
    engine::GameObject* points[2] = {};
    yard = [&](engine::Scene& s) {
        npcs.push_back(npc(s, "Guide", {0, 0, 6}, 1));
        npcs[0].ai->standWatch = true;
        npcs[0].ai->walkSpeed = 3;
        // Set against the expected result, so that the later check proves MoveTrigger::start
        // cleared it.
        npcs[0].ai->followOnUse = true;
        MoveTrigger* made[2] = {};
        for (int k = 0; k < 2; ++k) {
            points[k] = &s.create("Point " + std::to_string(k + 1));
            points[k]->transform().setPosition({6.f * float(k + 1), 0, 6});
            engine::GameObject& t = s.create("Trigger " + std::to_string(k + 1));
            // The second volume lies 30 units off on both axes, out of the player's reach.
            t.transform().setPosition(k == 0 ? Vec3{0, 1, 0} : Vec3{30, 1, 30});
            auto& box = t.addComponent<engine::BoxCollider>();
            box.setSize({3, 2, 3});
            box.setIsTrigger(true);
            made[k] = &t.addComponent<MoveTrigger>();
            made[k]->npcToMove = npcs[0].ai;
            made[k]->movePosition = points[k];
            made[k]->isStartingTrigger = k == 0;
        }
        made[0]->nextMoveTrigger = &made[1]->gameObject();
        first = made[0];
        second = made[1];
    };
    start();
    AIR& guide = *npcs[0].ai;
    EXPECT_TRUE(guide.leadPlayer);
    EXPECT_FALSE(guide.followOnUse);
    ASSERT_TRUE(first->moved) << "the player stands in the first trigger";
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_EQ(guide.startPosition, points[0]->transform().position());
    EXPECT_TRUE(guide.followed);
    // The guide walks from x = 0 to x = 6 at speed 3, about two seconds, so the limit of 8 leaves
    // ample slack.
    EXPECT_TRUE(until([&] { return first->rotated; }, 8));
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_FALSE(guide.followed);
    EXPECT_FALSE(second->moved) << "the player is not in the second one";
}

}  // namespace
}  // namespace game::testing

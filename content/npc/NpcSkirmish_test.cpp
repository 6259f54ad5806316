/*
 * Loads the skirmish scene and checks live NPCs in it: the damage parts and rifle grips must sit
 * on the animated skeleton, and a lethal hit must leave a corpse that topples near the same spot.
 * Both tests start from a scene loaded anew in SetUp, find their objects by name and compare world
 * positions.
 */
#include "content/npc/NpcSkirmish.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "content/npc/NpcRifleGrip.h"
#include "content/soldiers/SoldierModel.h"
#include "content/testing/GameTest.h"
#include "enemies/AIR.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::npc {
namespace {

using engine::GameObject;
using engine::HumanBone;
using engine::Vec3;

class NpcSkirmishTest : public testing::GameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene(build));
        // The tests read bone and part positions straight away, so the scene runs three frames
        // first.
        frames(3);
    }
    GameObject& npc(const char* name) {
        GameObject* g = engine.find(name);
        EXPECT_NE(g, nullptr) << name;
        return *g;
    }
    static Vec3 bone(GameObject& npc, HumanBone b) {
        engine::Transform* t = npc.getComponent<engine::Animator>()->getBoneTransform(b);
        EXPECT_NE(t, nullptr) << "the root's animator drives the mannequin";
        // The fallback lies a million metres off, so a missing bone also fails the distance
        // checks, which allow at most 0.15, instead of crashing on null.
        return t ? t->position() : Vec3{1e6f, 1e6f, 1e6f};
    }
};

// One NPC of each faction, standing and walking: the hit parts are invisible and where the
// mannequin is, the head's the head shot, and the hands hold the rifle.
TEST_F(NpcSkirmishTest, FactionSoldiersHitWhereTheyAreDrawnAndHoldTheirRifles) {
    for (const char* name : {"Red1", "Blue1", "Buddy", "Walker"}) {
        SCOPED_TRACE(name);
        GameObject& g = npc(name);
        ASSERT_NE(g.findChild(soldiers::kModel), nullptr);
        GameObject* chest = g.findChild("Chest");
        GameObject* head = g.findChild("Head");
        ASSERT_TRUE(chest && head);
        for (GameObject* part : {chest, head}) {
            EXPECT_EQ(part->getComponent<engine::MeshRenderer>(), nullptr);
            ASSERT_NE(part->getComponent<game::LocationDamage>(), nullptr);
            // The part must point at the AIR of the very NPC it hangs on; one wired to another
            // soldier fails here.
            EXPECT_EQ(part->getComponent<game::LocationDamage>()->AIComponent.get(),
                      g.getComponent<game::AIR>());
        }
        EXPECT_NE(chest->getComponent<engine::CapsuleCollider>(), nullptr);
        EXPECT_NE(head->getComponent<engine::SphereCollider>(), nullptr);
        EXPECT_GT(head->getComponent<game::LocationDamage>()->damageMultiplier, 1);
        EXPECT_LT(Vec3::distance(head->transform().position(), bone(g, HumanBone::Head)), 0.15f);

        const auto& grip = *g.getComponent<NpcRifleGrip>();
        ASSERT_TRUE(grip.rightHand && grip.leftHand);
        EXPECT_LT(
            Vec3::distance(bone(g, HumanBone::RightHand), grip.rightHand->transform().position()),
            0.05f);
        EXPECT_LT(
            Vec3::distance(bone(g, HumanBone::LeftHand), grip.leftHand->transform().position()),
            0.15f);
    }
}

// A killed NPC leaves a body in its uniform that falls and stays down.
TEST_F(NpcSkirmishTest, KilledNpcFallsAsAMannequin) {
    GameObject& red = npc("Red1");
    // Taken by value before the damage, because the body's resting place is measured against it at
    // the end.
    const Vec3 at = red.transform().position();
    // As an NPC's shot lands: with no direction, from the shooter's place.
    GameObject& blue = npc("Blue1");
    red.getComponent<game::CharacterDamage>()->ApplyDamage(
        1000, {}, blue.transform().position(), &blue.transform(), false, false, nullptr, 0);
    frames(1);
    GameObject* corpse = engine.find("NpcCorpse");
    ASSERT_NE(corpse, nullptr);
    GameObject* model = corpse->findChild(std::string("Chest/") + soldiers::kModel);
    ASSERT_NE(model, nullptr);
    GameObject* headMesh = nullptr;
    // A std::function, because the lambda has to call itself. It visits every depth without
    // stopping early, so with two meshes of that name the last one visited would win.
    std::function<void(GameObject&)> findHead = [&](GameObject& g) {
        if (g.name() == "HeadMesh") headMesh = &g;
        for (size_t i = 0; i < g.childCount(); ++i)
            findHead(*g.child(i));
    };
    findHead(*model);
    ASSERT_NE(headMesh, nullptr);
    // One frame after the kill the head must still be above 1.5, and four seconds later below 0.5.
    // Only the pair shows a fall: a corpse that appeared already lying would fail this first
    // check.
    EXPECT_GT(headMesh->transform().position().y, 1.5f) << "it stands where the NPC stood";
    seconds(4);
    EXPECT_LT(headMesh->transform().position().y, 0.5f) << "the body lies on the ground";
    EXPECT_LT(Vec3::distance(model->transform().position(), at), 3) << "where the NPC stood";
}

}  // namespace
}  // namespace content::npc

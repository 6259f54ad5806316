// The kit's receivers: the root a receiver leads to, and the box and head receivers passing
// a kit bullet's damage to the sniper rig's damage receiver at their multipliers.
#include "combat/HitReceiver.h"

#include <gtest/gtest.h>

#include "combat/DamageManager.h"
#include "combat/Hit_Body.h"
#include "combat/Hit_Box.h"
#include "combat/Hit_Head.h"
#include "content/testing/GameTest.h"
#include "enemies/EnemyNames.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

using content::testing::GameTest;

// Renaming Hit_Body without changing soldier::kHitBodyClass to match fails here.
TEST(HitBodyName, TheEnemiesFindTheBodyPartReceiverByItsClassName) {
    EXPECT_EQ(engine::detail::typeName<Hit_Body>(), soldier::kHitBodyClass);
}

// Arm sits two levels below Soldier, so the first expectation shows that the climb goes past the
// direct parent.
TEST_F(GameTest, ABodyPartLeadsToItsRootUnlessTheSceneNamesOne) {
    Hit_Body *arm = nullptr, *named = nullptr;
    engine::GameObject *root = nullptr, *other = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        root = &s.create("Soldier");
        engine::GameObject& chest = s.create("Chest", root);
        arm = &s.create("Arm", &chest).addComponent<Hit_Body>();
        other = &s.create("Other");
        named = &s.create("Leg", &chest).addComponent<Hit_Body>();
        // awake() fills only an empty RootObject, so this explicit choice has to survive.
        named->RootObject = other;
    }));
    EXPECT_EQ(arm->RootObject.get(), root);
    EXPECT_EQ(named->RootObject.get(), other);
}

// Puts both receivers under Body and the DamageManager in a sibling branch under Sniper, so the
// receivers can only find it by way of the shared root.
class KitHitTest : public GameTest {
protected:
    DamageManager* rigDamage = nullptr;
    Hit_Box* box = nullptr;
    Hit_Head* head = nullptr;

    void SetUp() override {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            engine::GameObject& root = s.create("Sniper");
            engine::GameObject& body = s.create("Body", &root);
            box = &s.create("Chest", &body).addComponent<Hit_Box>();
            box->Suffix = 2;
            head = &s.create("Head", &body).addComponent<Hit_Head>();
            rigDamage = &s.create("Damage", &root).addComponent<DamageManager>();
        }));
        // One frame lets start() run, which fills damageManage in both receivers.
        frames(1);
    }
    static HitReceiver::Bullet bullet(float damage) {
        // Fired from z = -30, so a hit at z = 0 is 30 units away and one at z = 10 is 40 away.
        return {
            .startPosition = {0, 0, -30}, .forward = {0, 0, 1}, .damage = damage, .hitForce = 4};
    }
    static engine::RaycastHit at(engine::Vec3 point) {
        engine::RaycastHit h;
        h.point = point;
        return h;
    }
};

TEST_F(KitHitTest, TheHeadTakesThreeTimesWhatTheBoxTakes) {
    ASSERT_EQ(box->damageManage.get(), rigDamage) << "found below the root at start";
    ASSERT_EQ(head->damageManage.get(), rigDamage);
    box->OnHit(at({0, 0, 0}), bullet(10.9f));
    // 10.9 times the box's multiplier of 1 is cut to 10, and 100 - 10 leaves 90.
    EXPECT_EQ(rigDamage->hp, 90) << "the damage is truncated";
    EXPECT_EQ(rigDamage->hitobject.get(), &box->gameObject());
    EXPECT_EQ(rigDamage->deadsuffix, 2);
    EXPECT_FLOAT_EQ(rigDamage->distancedamage, 30);
    EXPECT_FLOAT_EQ(rigDamage->hitvelocity.z, 4);
    head->OnHit(at({0, 0, 10}), bullet(10));
    // The head triples 10 to 30, and 90 - 30 leaves 60.
    EXPECT_EQ(rigDamage->hp, 60);
    EXPECT_EQ(rigDamage->hitobject.get(), &head->gameObject());
    EXPECT_FLOAT_EQ(rigDamage->distancedamage, 40);
}

TEST_F(KitHitTest, ADeadRigTakesNoMoreHits) {
    head->OnHit(at({}), bullet(40));
    // 40 times 3 is 120, taken from 100: hit points may go below zero and are not clamped.
    EXPECT_EQ(rigDamage->hp, -20);
    box->OnHit(at({}), bullet(40));
    EXPECT_EQ(rigDamage->hp, -20);
    EXPECT_EQ(rigDamage->hitobject.get(), &head->gameObject()) << "the last living hit";
}

TEST_F(KitHitTest, AReceiverWithoutADamageReceiverPassesTheDamageToNobody) {
    // Cleared after start() has already run, so the lookup does not fill it again before the hit.
    box->damageManage = nullptr;
    box->OnHit(at({}), bullet(10));
    EXPECT_EQ(rigDamage->hp, 100);
}

}  // namespace
}  // namespace game

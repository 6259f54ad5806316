#include "enemies/IKHandler.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "content/testing/GameWorld.h"
#include "enemies/CharacterStats.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game::AI {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

/// A weapon rig: root / "Weapons" / holder / middle / target, or with `middleApart` the hand
/// target's parent hung beside the holder instead of under it.
struct Rig {
    GameObject *root, *holder, *middle, *target;
};

struct RigCase {
    const char* name;
    Vec3 weaponsScale;                     ///< of the holder's parent
    Vec3 weaponsEuler;                     ///< degrees
    Vec3 middleEuler;                      ///< degrees, the hand target's parent at rest
    bool middleApart;                      ///< the target's parent is not under the holder
    Vec3 look;                             ///< the soldier's look point, from the root
    bool lookAtTheHolder;                  ///< the look point sits on the holder: nothing turns
    Vec3 middleAt = {0.05f, -0.1f, 0.2f};  ///< the hand target's parent, from its own parent
};

Rig buildRig(engine::Scene& s, const std::string& name, const RigCase& c) {
    Rig r{};
    r.root = &s.create(name);
    r.root->transform().setPosition({3, 0, -2});
    r.root->transform().setEulerAngles({0, 35, 0});
    GameObject& weapons = s.create("Weapons", r.root);
    weapons.transform().setLocalScale(c.weaponsScale);
    weapons.transform().setLocalEulerAngles(c.weaponsEuler);
    r.holder = &s.create("Holder", &weapons);
    r.holder->transform().setLocalPosition({0.2f, 1.45f, 0});
    r.middle = &s.create("IK Holder", c.middleApart ? &weapons : r.holder);
    r.middle->transform().setLocalPosition(c.middleAt);
    r.middle->transform().setLocalEulerAngles(c.middleEuler);
    r.target = &s.create("RightHandTarget", r.middle);
    r.target->transform().setLocalPosition({-0.06f, -0.08f, 0.26f});
    return r;
}

/// The turns one by one through world space, as the handler has always made them.
void turnOneByOne(const Rig& r, const Vec3& aim) {
    for (GameObject* g : {r.holder, r.middle, r.target})
        if (Vec3::distance(g->transform().position(), aim) > 1e-4f) g->transform().lookAt(aim);
}

void expectSamePose(const GameObject& got, const GameObject& want) {
    SCOPED_TRACE(want.name());
    const Quat a = got.transform().rotation(), b = want.transform().rotation();
    EXPECT_NEAR(std::fabs(Quat::dot(a, b)), 1, 1e-6f);
    EXPECT_LT(Vec3::distance(got.transform().position(), want.transform().position()), 1e-5f);
}

/// Runs the handler's aim turns on one rig, and the turns one by one on its twin, over eight
/// steps with the soldier walking and its look point drifting, comparing the poses each step.
void expectTurnsOneByOne(const RigCase& c) {
    SCOPED_TRACE(c.name);
    content::testing::GameWorld w;
    Rig mine{}, ref{};
    IKHandler* ik = nullptr;
    CharacterStats* stats = nullptr;
    ASSERT_TRUE(w.scene([&](engine::Scene& s) {
        mine = buildRig(s, "Soldier", c);
        ref = buildRig(s, "Reference", c);
        stats = &mine.root->addComponent<CharacterStats>();
        ik = &mine.root->addComponent<IKHandler>();
        ik->weaponHolder = mine.holder;
        ik->rightHandIkTarget = mine.target;
    }));
    ik->Init();
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        w.frames(1);
        // The soldier walks and turns; its look point drifts.
        for (GameObject* root : {mine.root, ref.root}) {
            root->transform().translate({0.05f, 0, 0.1f});
            root->transform().rotate({0, 4, 0});
        }
        const Vec3 drift{0.3f * float(step), 0, -0.2f * float(step)};
        stats->lookPosition = c.lookAtTheHolder
                                  ? mine.holder->transform().position()
                                  : mine.root->transform().position() + c.look + drift;
        if (c.lookAtTheHolder) ik->aimHelperRS->transform().setPosition(stats->lookPosition);
        ik->HandleShoulderRotation();
        turnOneByOne(ref, ik->aimHelperRS->transform().position());
        for (auto [got, want] :
             {std::pair{mine.holder, ref.holder}, std::pair{mine.middle, ref.middle},
              std::pair{mine.target, ref.target}})
            expectSamePose(*got, *want);
    }
}

// The handler turns the holder, the hand target's parent and the hand target to the aim point
// in one pass where the rig allows it; the poses must be those of the three turns one by one,
// step after step, as the soldier and its look point move.
TEST(IKHandlerTest, AimTurnsGiveThePosesOfTurningEachObjectInTurn) {
    const RigCase cases[] = {
        {"usual rig", Vec3::one(), {}, {}, false, {4, 1.2f, 12}, false},
        {"turned, scaled parent",
         {1.2f, 0.9f, 1.1f},
         {5, -20, 10},
         {0, 15, -30},
         false,
         {-6, 3, 9},
         false},
        {"look point behind", Vec3::one(), {}, {10, 0, 0}, false, {-1, 1.5f, -15}, false},
        {"target's parent beside the holder",
         Vec3::one(),
         {0, 10, 0},
         {},
         true,
         {4, 1.2f, 12},
         false},
        {"look point on the holder", Vec3::one(), {}, {}, false, {}, true},
    };
    for (const RigCase& c : cases)
        expectTurnsOneByOne(c);
}

// In the soldier rig the hand target's parent stands on the holder, so it looks along the
// holder's line and its own turn is none: the handler gives it that without a look rotation.
// The poses must still be those of the turns one by one, from a parent turned at rest too.
TEST(IKHandlerTest, ATargetParentOnTheHolderTakesTheHoldersTurn) {
    const Vec3 onHolder = Vec3::zero();
    const RigCase cases[] = {
        {"soldier rig", Vec3::one(), {}, {}, false, {4, 1.2f, 12}, false, onHolder},
        {"parent turned at rest",
         Vec3::one(),
         {},
         {20, -35, 10},
         false,
         {-3, 2, 8},
         false,
         onHolder},
        {"turned, scaled holder's parent",
         {1.2f, 0.9f, 1.1f},
         {5, -20, 10},
         {0, 15, -30},
         false,
         {-6, 3, 9},
         false,
         onHolder},
        {"look point behind", Vec3::one(), {}, {10, 0, 0}, false, {-1, 1.5f, -15}, false, onHolder},
        {"look point on the holder", Vec3::one(), {}, {0, 25, 0}, false, {}, true, onHolder},
    };
    for (const RigCase& c : cases)
        expectTurnsOneByOne(c);
}

/// Where the left hand target hangs, from the holder: `depth` links below it (0: beside the
/// holder, under its parent), the first link at `firstAt` with `firstEuler`.
struct LeftHandCase {
    const char* name;
    Vec3 weaponsScale;
    Vec3 weaponsEuler;  ///< degrees
    int depth;
    Vec3 firstAt;
    Vec3 firstEuler;  ///< degrees
};

// The left hand's helper takes the left hand target's pose after the holder's move to the
// shoulder. Under the holder it is worked out from the holder's parent down, links at rest
// passed over; elsewhere it is read. Either way it must be the pose the target reports.
TEST(IKHandlerTest, TheLeftHandHelperTakesTheTargetsPoseWhereverItHangs) {
    const Vec3 rest{}, one = Vec3::one();
    const LeftHandCase cases[] = {
        {"soldier rig: target under a link at rest", one, {}, 2, rest, rest},
        {"link moved and turned", one, {}, 2, {0.05f, -0.1f, 0.2f}, {10, -30, 5}},
        {"turned, scaled holder's parent", {1.2f, 0.9f, 1.1f}, {5, -20, 10}, 2, rest, rest},
        {"target right under the holder", one, {0, 15, 0}, 1, rest, rest},
        {"three links down", one, {}, 3, {0.02f, 0, 0.1f}, {0, 20, 0}},
        {"four links down: read", one, {}, 4, rest, rest},
        {"beside the holder: read", one, {0, 10, 0}, 0, rest, rest},
    };
    for (const LeftHandCase& c : cases) {
        SCOPED_TRACE(c.name);
        content::testing::GameWorld w;
        GameObject *root = nullptr, *holder = nullptr, *target = nullptr;
        IKHandler* ik = nullptr;
        ASSERT_TRUE(w.scene([&](engine::Scene& s) {
            root = &s.create("Soldier");
            root->transform().setPosition({3, 0, -2});
            GameObject& weapons = s.create("Weapons", root);
            weapons.transform().setLocalScale(c.weaponsScale);
            weapons.transform().setLocalEulerAngles(c.weaponsEuler);
            holder = &s.create("Holder", &weapons);
            holder->transform().setLocalEulerAngles({-5, 25, 0});
            GameObject* at = c.depth == 0 ? &weapons : holder;
            for (int i = 1; i < c.depth; ++i) {
                at = &s.create("Link", at);
                if (i == 1) {
                    at->transform().setLocalPosition(c.firstAt);
                    at->transform().setLocalEulerAngles(c.firstEuler);
                }
            }
            target = &s.create("LeftHandTarget", at);
            target->transform().setLocalPosition({-0.06f, -0.06f, 0.55f});
            target->transform().setLocalEulerAngles({-90, 0, -90});
            ik = &root->addComponent<IKHandler>();
            ik->weaponHolder = holder;
            ik->leftHandIkTarget = target;
        }));
        ik->Init();
        ASSERT_TRUE(ik->lh_helper);
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            w.frames(1);
            root->transform().rotate({0, 7, 0});
            // As the shoulder moves it: the holder's subtree is left unsettled.
            holder->transform().setPosition(root->transform().position() +
                                            Vec3{0.2f, 1.45f + 0.01f * float(step), 0});
            ik->HandleLeftHandIKWeight();
            expectSamePose(*ik->lh_helper, *target);
        }
    }
}

/// A soldier's aiming rig as the scene template hangs it: root / "Weapons" / holder / "IK Holder"
/// / the hand targets, with a shoulder on a short chain of its own and an animator, so that Tick
/// makes its aiming steps.
struct SoldierRig {
    GameObject *root, *chest, *shoulder, *weapons, *holder, *middle, *right, *rightTurn, *left;
    GameObject* helpers;  ///< what the aim and left hand helpers hang under, if anything
    CharacterStats* stats;
    IKHandler* ik;
};

struct TwinCase {
    const char* name;
    Vec3 weaponsScale;
    Vec3 weaponsEuler;                ///< degrees
    Vec3 middleAt;                    ///< the hand targets' parent, from the holder
    bool leftHand;                    ///< the left hand has a target
    bool helperCarriesTheSoldier;     ///< the aim helper is the soldier's parent
    bool middleBesideHolder = false;  ///< the targets' parent hangs beside the holder
    bool shoulder = true;             ///< the handler knows the shoulder bone
    bool holderAtTop = false;         ///< the holder hangs at the scene's top
    bool helpersHung = false;         ///< both helpers hang under a turned, scaled object
};

SoldierRig buildSoldierRig(engine::Scene& s, const std::string& name, const TwinCase& c) {
    SoldierRig r{};
    r.root = &s.create(name);
    if (c.helpersHung) {
        r.helpers = &s.create(name + " helpers");
        r.helpers->transform().setPosition({-1, 0.5f, 2});
        r.helpers->transform().setEulerAngles({10, -25, 5});
        r.helpers->transform().setLocalScale({1.1f, 0.9f, 1.2f});
    }
    r.root->transform().setPosition({3, 0, -2});
    r.root->transform().setEulerAngles({0, 35, 0});
    r.root->addComponent<engine::Animator>();
    r.chest = &s.create("Chest", r.root);
    r.chest->transform().setLocalPosition({0, 1.2f, 0});
    r.shoulder = &s.create("RightShoulder", r.chest);
    r.shoulder->transform().setLocalPosition({0.08f, 0.22f, 0});
    r.weapons = &s.create("Weapons", r.root);
    r.weapons->transform().setLocalScale(c.weaponsScale);
    r.weapons->transform().setLocalEulerAngles(c.weaponsEuler);
    r.holder = &s.create("Holder", c.holderAtTop ? nullptr : r.weapons);
    r.middle = &s.create("IK Holder", c.middleBesideHolder ? r.weapons : r.holder);
    r.middle->transform().setLocalPosition(c.middleAt);
    auto target = [&](const char* n, const Vec3& at, const Vec3& euler) {
        GameObject& g = s.create(n, r.middle);
        g.transform().setLocalPosition(at);
        g.transform().setLocalEulerAngles(euler);
        return &g;
    };
    r.right = target("RightHandTarget", {-0.06f, -0.08f, 0.26f}, {});
    r.rightTurn = target("RightHandRotation", {-0.06f, -0.08f, 0.26f}, {-90, 0, 90});
    r.left = target("LeftHandTarget", {-0.06f, -0.06f, 0.55f}, {-90, 0, -90});
    r.stats = &r.root->addComponent<CharacterStats>();
    r.ik = &r.root->addComponent<IKHandler>();
    if (c.shoulder) r.ik->rightShoulder = r.shoulder;
    r.ik->weaponHolder = r.holder;
    r.ik->rightHandIkTarget = r.right;
    r.ik->rightHandIKRotation = r.rightTurn;
    if (c.leftHand) r.ik->leftHandIkTarget = r.left;
    return r;
}

bool sameBits(const Vec3& a, const Vec3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

bool sameBits(const Quat& a, const Quat& b) {
    return sameBits(Vec3{a.x, a.y, a.z}, Vec3{b.x, b.y, b.z}) &&
           std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
}

void expectSameBits(const GameObject& got, const GameObject& want) {
    SCOPED_TRACE(want.name());
    EXPECT_TRUE(sameBits(got.transform().position(), want.transform().position()));
    EXPECT_TRUE(sameBits(got.transform().rotation(), want.transform().rotation()));
    EXPECT_TRUE(sameBits(got.transform().localRotation(), want.transform().localRotation()));
}

// Tick makes the aiming steps in one pass, its sums in lanes from one read of the holder's
// parent, the turn starting from the holder's pose the left hand's step worked out. Its poses
// must be those of the steps made one by one, to the bit, as the soldier walks, its shoulder
// sways and its look point wanders (seeded); also where the aim helper's own move carries the
// soldier, which leaves that pose stale, and on rigs the one pass leaves to the steps' ways.
TEST(IKHandlerTest, TickGivesThePosesOfItsStepsOneByOneToTheBit) {
    const TwinCase cases[] = {
        {"soldier rig", Vec3::one(), {}, {}, true, false},
        {"turned, scaled holder's parent", {1.2f, 0.9f, 1.1f}, {5, -20, 10}, {}, true, false},
        {"targets' parent off the holder", Vec3::one(), {}, {0.05f, -0.1f, 0.2f}, true, false},
        {"no left hand target", Vec3::one(), {0, 10, 0}, {}, false, false},
        {"the aim helper carries the soldier", Vec3::one(), {0, 10, 0}, {}, true, true},
        {"targets' parent beside the holder", Vec3::one(), {0, 10, 0}, {}, true, false, true},
        {"no shoulder bone", Vec3::one(), {5, -20, 10}, {}, true, false, false, false},
        {"holder at the scene's top", Vec3::one(), {}, {}, true, false, false, true, true},
        {"helpers under a turned, scaled object",
         Vec3::one(),
         {0, 10, 0},
         {},
         true,
         false,
         false,
         true,
         false,
         true},
    };
    for (const TwinCase& c : cases) {
        SCOPED_TRACE(c.name);
        content::testing::GameWorld w;
        SoldierRig a{}, b{};
        ASSERT_TRUE(w.scene([&](engine::Scene& s) {
            a = buildSoldierRig(s, "Soldier", c);
            b = buildSoldierRig(s, "Twin", c);
        }));
        for (const SoldierRig* r : {&a, &b}) {
            r->ik->Init();
            ASSERT_TRUE(r->ik->aimHelperRS && r->ik->lh_helper);
            if (c.helperCarriesTheSoldier) r->root->setParent(r->ik->aimHelperRS.get(), true);
            if (r->helpers) {
                r->ik->aimHelperRS->setParent(r->helpers, true);
                r->ik->lh_helper->setParent(r->helpers, true);
            }
        }
        std::mt19937 rng(17);
        std::uniform_real_distribution<float> u(-1, 1);
        for (int step = 0; step < 24; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            w.frames(1);
            const Vec3 walk{0.1f * u(rng), 0, 0.1f + 0.05f * u(rng)}, sway{u(rng), u(rng), u(rng)};
            const float turn = 6 * u(rng);
            const Vec3 look{8 * u(rng), 1 + u(rng), 10 + 4 * u(rng)};
            for (const SoldierRig* r : {&a, &b}) {
                r->root->transform().translate(walk);
                r->root->transform().rotate({0, turn, 0});
                r->chest->transform().setLocalEulerAngles(sway * 10.0f);
                r->stats->lookPosition = r->root->transform().position() + look;
            }
            a.ik->Tick();
            b.ik->HandleShoulders();
            b.ik->AimWeight();
            b.ik->HandleRightHandIKWeight();
            b.ik->HandleLeftHandIKWeight();
            b.ik->HandleShoulderRotation();
            for (auto [got, want] : {std::pair{a.holder, b.holder}, std::pair{a.middle, b.middle},
                                     std::pair{a.right, b.right},
                                     std::pair{a.rightTurn, b.rightTurn}, std::pair{a.left, b.left},
                                     std::pair{a.ik->lh_helper.get(), b.ik->lh_helper.get()},
                                     std::pair{a.ik->aimHelperRS.get(), b.ik->aimHelperRS.get()}})
                expectSameBits(*got, *want);
            EXPECT_EQ(a.ik->lookWeight, b.ik->lookWeight);
            EXPECT_EQ(a.ik->leftHandIKweight, b.ik->leftHandIKweight);
        }
    }
}

}  // namespace
}  // namespace game::AI

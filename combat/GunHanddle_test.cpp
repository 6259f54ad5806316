// The rifle set and the rig's input: switching rifles (also to none), forwarding to the one in
// hand, the touch buttons and desktop keys reaching it, and the animator-driven rifle's bolt
// with its one case a cycle.
#include "combat/GunHanddle.h"

#include <gtest/gtest.h>

#include "combat/FPSInputController.h"
#include "combat/GunMecanim.h"
#include "combat/SniperTestWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using testing::SniperTest;

/// The rig with a second rifle beside the first and the input component.
class RifleSetTest : public SniperTest {
protected:
    Gun* second = nullptr;
    GunHanddle* set = nullptr;

    /// Holds the key `name` for one frame.
    void tapKey(const std::string& name) {
        // The press is queued for the next frame. The release is queued only after that frame has
        // run, so it takes effect when the test next advances frames.
        input.once.push_back([name](engine::Input& in) { in.setKey(name, true); });
        frames(1);
        input.once.push_back([name](engine::Input& in) { in.setKey(name, false); });
    }

    void SetUp() override {
        // The second rifle and the input component are added while the rig is being built, so the
        // set's start can find both rifles.
        ASSERT_TRUE(buildRig([&](engine::Scene& s, Gun&) {
            engine::GameObject& g = s.create("Second Rifle", pivot);
            g.addComponent<engine::Animation>();
            second = &g.addComponent<Gun>();
            root->addComponent<FPSInputController>();
        }));
        set = root->getComponent<GunHanddle>();
        // Gives start time to run and the first rifle time to rise before a test begins.
        seconds(0.5f);
    }
};

TEST_F(RifleSetTest, TheSetFindsItsRiflesAndHandsTheFirstItsCamera) {
    ASSERT_EQ(set->Guns.size(), 2u);
    EXPECT_EQ(set->CurrentGun.get(), gun);
    // The fixture never gives the second rifle a camera, so a match proves that start handed it
    // over.
    EXPECT_EQ(second->NormalCamera.get(), camera);
    EXPECT_TRUE(gun->Active);
    EXPECT_FALSE(second->Active);
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(Gun::Instance.get(), gun);
}

TEST_F(RifleSetTest, SwitchingCyclesAndAnIndexOutsideTheSetLeavesNoRifle) {
    set->SwitchGun();
    EXPECT_EQ(set->CurrentGun.get(), second);
    EXPECT_EQ(Gun::Instance.get(), second) << "the rifle in hand answers the action camera";
    set->SwitchGun();
    EXPECT_EQ(set->CurrentGun.get(), gun);
    // Index 5 of two rifles switches both off, while GunIndex keeps the 0 from the switch before.
    set->SwitchGun(5);
    EXPECT_FALSE(gun->Active);
    EXPECT_FALSE(second->Active);
    EXPECT_EQ(set->GunIndex, 0);
}

TEST_F(RifleSetTest, ButtonsAndKeysReachTheRifleInHand) {
    input.press("Fire");
    frames(1);
    EXPECT_EQ(gun->AmmoIn, 0) << "Fire shot";
    tapKey("Z");
    EXPECT_EQ(gun->Offset, (engine::Vec2{0, -1}));
    tapKey("Left Shift");
    EXPECT_FLOAT_EQ(look->breathHolderValtarget, 0) << "held breath";
    // This extra frame delivers the queued key release, which brings the breath target back to 1.
    frames(1);
    EXPECT_FLOAT_EQ(look->breathHolderValtarget, 1);
    // Switching also clears the first rifle's zoom, so the Zoom press below must show on the
    // second alone.
    tapKey("Q");
    EXPECT_EQ(set->CurrentGun.get(), second);
    input.press("Zoom");
    frames(1);
    EXPECT_TRUE(second->Zooming);
    EXPECT_FALSE(gun->Zooming);
}

TEST_F(SniperTest, TheAnimatorRifleEjectsOneCaseABoltAndChambersAtItsEnd) {
    engine::GameObject* caseTemplate = nullptr;
    ASSERT_TRUE(buildRig(
        [&](engine::Scene& s, Gun& g) {
            caseTemplate = &s.createTemplate("Case");
            g.Shell = caseTemplate;
            g.ShellSpawn = &g.gameObject();
        },
        true));
    seconds(0.5f);
    // Counts spawned cases by name among the scene's roots.
    auto cases = [&] {
        int n = 0;
        const engine::Scene& scene = *engine.activeScene();
        for (size_t i = 0; i < scene.rootCount(); ++i)
            n += scene.root(i)->name() == "Case";
        return n;
    };
    gun->Shoot();
    // Just past the default CooldownTime of 0.8 s, so the bolt is under way and has taken one
    // round: 30 becomes 29.
    seconds(0.85f);
    EXPECT_EQ(gun->gunState, Gun::kBolt);
    EXPECT_EQ(gun->Clip, 29);
    ASSERT_TRUE(until([&] { return gun->gunState == Gun::kReady; }, 2));
    EXPECT_EQ(gun->AmmoIn, 1);
    // Counted after the whole cycle: the bolt state lasts many frames, and a case thrown on each
    // of them would show here.
    EXPECT_EQ(cases(), 1);
}

}  // namespace
}  // namespace game

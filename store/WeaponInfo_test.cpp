// The stat bars: a glide at 1/time of a bar a second that lands on the target, a turn within
// the frame the weapon changes, bars held for an index without targets, and bad designer
// values.
#include "store/WeaponInfo.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/ui/Image.h"
#include "store/WeaponUpdate.h"

namespace game {
namespace {

class BarsTest : public content::testing::GameTest {
protected:
    WeaponInfo* info = nullptr;
    engine::Image* bars[3] = {};

    void SetUp() override {
        ASSERT_TRUE(scene([this](engine::Scene& s) {
            GameObject& g = s.create("Bars");
            info = &g.addComponent<WeaponInfo>();
            engine::Ref<engine::Image>* refs[] = {&info->Bar1, &info->Bar2, &info->Bar3};
            for (int i = 0; i < 3; ++i) {
                bars[i] = &s.create("Bar", &g).addComponent<engine::Image>();
                bars[i]->fillAmount = 0;
                *refs[i] = bars[i];
            }
            // Half a bar a second, the rate the expected values below are worked from.
            info->time = 2;
            info->Weapon1Range = {1, 0.5f, 0};
            info->Weapon2Range = {0, 0.25f, 1};
        }));
        // The index is shared by the whole class, so it is set for each test.
        WeaponUpdate::CounterForWeapon = 0;
    }
    using GameObject = engine::GameObject;
};

TEST_F(BarsTest, BarsGlideAtTheirSpeedAndLandOnTheTargets) {
    // One second at half a bar a second takes Bar1 from 0 to 0.5; the tolerance allows for whole
    // frames.
    seconds(1);
    EXPECT_NEAR(bars[0]->fillAmount, 0.5f, 0.02f);
    EXPECT_NEAR(bars[1]->fillAmount, 0.5f, 0.02f);  // reached, then held
    EXPECT_EQ(bars[2]->fillAmount, 0);
    EXPECT_TRUE(WeaponInfo::Up);
    EXPECT_FALSE(WeaponInfo::Down);
    // The 2.1 s in all exceed the 2 s a whole bar needs, so the last step is cut at the target and
    // exact equality holds.
    seconds(1.1f);
    EXPECT_EQ(bars[0]->fillAmount, 1);
    EXPECT_EQ(bars[1]->fillAmount, 0.5f);
    seconds(1);
    EXPECT_EQ(bars[0]->fillAmount, 1);  // stays full
}

// With Bar3 already at 0, the fills equal Weapon1Range and move() returns before it raises a flag.
TEST_F(BarsTest, BarsAtTheirTargetsLeaveTheFlagsAlone) {
    bars[0]->fillAmount = 1;
    bars[1]->fillAmount = 0.5f;
    frames(5);
    EXPECT_FALSE(WeaponInfo::Up);
    EXPECT_FALSE(WeaponInfo::Down);
}

TEST_F(BarsTest, ANewWeaponTurnsTheBarsInTheSameFrame) {
    seconds(0.5f);
    const float before = bars[0]->fillAmount;
    WeaponUpdate::CounterForWeapon = 1;
    // The second weapon wants 0 for Bar1, by now at about 0.25, and 1 for Bar3, still at 0, so one
    // frame moves them in opposite directions.
    frames(1);
    EXPECT_LT(bars[0]->fillAmount, before);
    EXPECT_GT(bars[2]->fillAmount, 0);
    EXPECT_TRUE(WeaponInfo::Down);
}

TEST_F(BarsTest, AnIndexWithoutTargetsFreezesTheBars) {
    seconds(0.5f);
    // Both -1 and 14 fail the index check in update(); 2 passes it, but gives the loop nothing to
    // move.
    for (int index : {-1, 14, 2}) {  // 2: an empty designer array, logged once
        SCOPED_TRACE(index);
        WeaponUpdate::CounterForWeapon = index;
        const float held[] = {bars[0]->fillAmount, bars[1]->fillAmount, bars[2]->fillAmount};
        frames(3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bars[i]->fillAmount, held[i]);
    }
    EXPECT_TRUE(engine.log().contains("Weapon3Range has 0 of 3 values"));
}

TEST_F(BarsTest, ATimeOfZeroOrLessLandsTheBarsAtOnce) {
    for (float time : {0.0f, -1.0f}) {
        info->time = time;
        // Switching weapons makes the second pass cross whole bars, Bar1 from 1 to 0 and Bar3 from
        // 0 to 1.
        WeaponUpdate::CounterForWeapon = time == 0 ? 0 : 1;
        frames(1);
        const float* want = time == 0 ? info->Weapon1Range.data() : info->Weapon2Range.data();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bars[i]->fillAmount, want[i]) << time;
    }
    EXPECT_TRUE(engine.log().contains("is not a positive duration"));
}

}  // namespace
}  // namespace game

// Dead-zone aiming: the press, the window the weapon moves in before the view turns, its
// suspension by running, and dead-zone zooming's field-of-view rule.
#include "combat/WeaponPivot.h"

#include <gtest/gtest.h>

#include "combat/SightsTestWorld.h"
#include "combat/SmoothMouseLook.h"

namespace game {
namespace {

class WeaponPivotTest : public testing::SightsTest {
protected:
    void loadAndSettle() {
        load();
        seconds(1.5f);
    }
    void deadzonePress() {
        input.press("Toggle Deadzone Aiming");
        frames(2);
    }
    /// Holds the raw look axes at (x, y) every frame.
    void lookAt(float x, float y) {
        input.each = [x, y](engine::Input& in) {
            in.setAxis("Mouse X", x);
            in.setAxis("Mouse Y", y);
        };
    }
};

TEST_F(WeaponPivotTest, TheDeadZonePressTogglesAtTheHipAndIsIgnoredWhileAiming) {
    loadAndSettle();
    deadzonePress();
    EXPECT_TRUE(weaponPivot().deadzoneLooking);
    EXPECT_TRUE(look().dzAiming);  // the view no longer turns by itself
    deadzonePress();
    EXPECT_FALSE(weaponPivot().deadzoneLooking);
    EXPECT_FALSE(look().dzAiming);
    player().zoomed = true;
    deadzonePress();
    EXPECT_FALSE(weaponPivot().deadzoneLooking);
}

TEST_F(WeaponPivotTest, TheViewTurnsOnlyOnceTheWeaponReachesTheWindowsEdge) {
    struct Case {
        const char* name;
        float lookX, lookY;
        float edgeX, edgeY;  ///< the weapon's offset at the edge it presses against
    };
    const Case cases[] = {
        {"right", 1, 0, 48, 0},
        {"left", -1, 0, -48, 0},
        {"up", 0, 1, 0, -31},
        {"down", 0, -1, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadAndSettle();
        deadzonePress();
        ASSERT_TRUE(weaponPivot().deadzoneLooking);
        const float yaw = look().rotationX, pitch = look().rotationY;
        lookAt(c.lookX, c.lookY);
        frames(1);
        const float step = std::abs(c.lookX != 0 ? controls().lookX : controls().lookY);
        ASSERT_GT(step, 0);
        const float edge = std::abs(c.edgeX + c.edgeY);
        frames(int(edge / step) - 2);  // just short of the edge
        EXPECT_FLOAT_EQ(look().rotationX, yaw);
        EXPECT_FLOAT_EQ(look().rotationY, pitch);
        frames(int(10 / step) + 3);  // well past it
        // Beyond the edge the view turns with the look input.
        if (c.edgeX != 0) {
            EXPECT_FLOAT_EQ(weaponPivot().sumX, c.edgeX);
            EXPECT_GT((look().rotationX - yaw) * c.lookX, 5 * step);
        } else {
            EXPECT_FLOAT_EQ(weaponPivot().sumY, c.edgeY);
            EXPECT_GT((look().rotationY - pitch) * c.lookY, 5 * step);
        }
        input.each = nullptr;
    }
}

TEST_F(WeaponPivotTest, RunningSuspendsDeadZoneAimingUntilTheWeaponHasRecovered) {
    loadAndSettle();
    deadzonePress();
    hold(0, 1);
    seconds(1);
    ASSERT_TRUE(walker().sprintActive);
    EXPECT_FALSE(weaponPivot().deadzoneLooking);
    walkMode();  // the run mode ends; standing still alone keeps it
    hold(0, 0);
    weapon().recoveryTime = now();  // the weapon leaves the sprint pose
    weapon().recoveryTimeAmt = 0.4f;
    seconds(0.4f);
    ASSERT_FALSE(walker().sprintActive);
    EXPECT_FALSE(weaponPivot().deadzoneLooking);
    seconds(0.2f);
    EXPECT_TRUE(weaponPivot().deadzoneLooking);
}

TEST_F(WeaponPivotTest, DeadZoneZoomingAppliesOnlyToWeaponsWithAWideAimView) {
    struct Case {
        float zoomFOV;
        bool on;
    };
    for (const Case c : {Case{55, true}, Case{15, false}, Case{10, false}}) {
        SCOPED_TRACE(c.zoomFOV);
        loadAndSettle();
        weapon().zoomFOV = c.zoomFOV;
        weaponPivot().ToggleDeadzoneZooming();
        frames(2);
        EXPECT_FALSE(weaponPivot().deadzoneLooking);  // not while at the hip
        player().zoomed = true;
        frames(2);
        EXPECT_EQ(weaponPivot().deadzoneLooking, c.on);
        EXPECT_EQ(sights().dzAiming, c.on);
        EXPECT_EQ(player().dzAiming, c.on);
    }
}

}  // namespace
}  // namespace game

// The weapon root's sway: the bounds of the sights' offsets, and the roll kick while firing.
#include "combat/GunSway.h"

#include <gtest/gtest.h>

#include "combat/SightsTestWorld.h"

namespace game {
namespace {

class GunSwayTest : public testing::SightsTest {
protected:
    // Two Euler angles can differ by a full turn more than the real roll, so the difference is
    // wrapped into -180 to 180: 359 - 1 = 358 becomes -2.
    float rollFromCamera() {
        float r =
            rig.weapons->transform().eulerAngles().z - rig.camera->transform().eulerAngles().z;
        while (r > 180)
            r -= 360;
        while (r < -180)
            r += 360;
        return r;
    }
};

TEST_F(GunSwayTest, TheSightsOffsetsStayWithinTheSwingBound) {
    struct Case {
        const char* name;
        float localSide, localRaise;
        bool aiming;
        float side, raise;
    };
    const Case cases[] = {
        {"none", 0, 0, false, 0, 0},
        {"hip", 1, -1, false, 0.035f, -0.035f},
        {"small", 0.01f, 0.02f, false, 0.01f, 0.02f},
        {"aiming", 1, 1, true, 0.0125f, 0.0125f},  // half the sway, 0.025 per unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda holds c by reference, so each pass replaces it before loading again.
        tune = [this, &c] {
            rig.weapons->getComponent<GunSway>()->localSide = c.localSide;
            rig.weapons->getComponent<GunSway>()->localRaise = c.localRaise;
        };
        load();
        walkMode();
        seconds(1.5f);
        // Set after the world has settled; update has to run again before the new swingAmt reaches
        // the sights.
        player().zoomed = c.aiming;
        frames(2);
        EXPECT_FLOAT_EQ(sights().side, c.side);
        EXPECT_FLOAT_EQ(sights().raise, c.raise);
    }
}

TEST_F(GunSwayTest, FiringRollsTheWeaponByItsKickAndItRollsBackAfter) {
    load();
    seconds(1.5f);
    EXPECT_NEAR(rollFromCamera(), 0, 0.01f);
    // A known kick set by hand: update damps the roll towards it while shooting is true and
    // towards 0 otherwise.
    weapon().randZkick = 4;
    for (int i = 0; i < 15; ++i) {  // the weapon clears its flag 0.2 s after a shot
        weapon().shooting = true;
        frames(1);
    }
    EXPECT_NEAR(rollFromCamera(), 4, 0.1f);
    weapon().shooting = false;
    // Half a second is more than six times kKickSmoothTime, enough to bring the roll within the
    // tolerance.
    seconds(0.5f);
    EXPECT_NEAR(rollFromCamera(), 0, 0.1f);
}

}  // namespace
}  // namespace game

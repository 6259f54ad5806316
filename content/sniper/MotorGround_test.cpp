// The ground behind the hide under a body like the sniper rig's: the steep ramp sheds it to
// its foot, and the shuttling platform carries it along and back.
#include "content/sniper/MotorGround.h"

#include <gtest/gtest.h>

#include "combat/CharacterMotor.h"
#include "content/testing/GameTest.h"
#include "engine/physics/CharacterController.h"

namespace content::sniper {
namespace {

using engine::Vec3;

class MotorGroundTest : public testing::GameTest {
protected:
    engine::GameObject* rig = nullptr;
    game::CharacterMotor* motor = nullptr;

    void place(const Vec3& feet) {
        engine.time().setFixedDeltaTime(kStep);
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            floorBox(s, "Floor", {0, -0.5f, 0}, {100, 1, 100});
            addMotorGround(s);
            rig = &s.create("Rig");
            rig->transform().setPosition(feet);
            auto& cc = rig->addComponent<engine::CharacterController>();
            cc.setCenter({0, 0.8f, 0});
            cc.setHeight(1.6f);
            cc.setRadius(0.35f);
            motor = &rig->addComponent<game::CharacterMotor>();
        }));
    }
    Vec3 feet() const { return rig->transform().position(); }
};

TEST_F(MotorGroundTest, TheSteepRampShedsTheRigToItsFoot) {
    // Dropped over the ramp's middle, 4 m up its slope.
    place(kRampAt + Vec3{0, 6, -2.3f});
    bool slid = false;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        slid = slid || motor->IsSliding();
    }
    EXPECT_TRUE(slid);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_NEAR(feet().y, 0, 0.1f) << "on the floor past the foot";
    EXPECT_GT(feet().z, kRampAt.z);
}

TEST_F(MotorGroundTest, ThePlatformCarriesTheRigOutAndBack) {
    place(kPlatformAt + Vec3{0, 0.5f, 0});
    seconds(0.5f);
    ASSERT_TRUE(motor->IsGrounded());
    const float top = feet().y;
    EXPECT_NEAR(top, kPlatformAt.y + 0.125f, 0.1f);
    seconds(3);  // 1 m/s outwards along +x
    EXPECT_NEAR(feet().x - kPlatformAt.x, 3.5f, 0.3f);
    seconds(4);  // to the far end at 5 m and 2.5 m back
    EXPECT_NEAR(feet().x - kPlatformAt.x, 2.5f, 0.3f);
    const engine::GameObject* platform = engine.find(kPlatform);
    ASSERT_NE(platform, nullptr);
    EXPECT_NEAR(feet().x, platform->transform().position().x, 0.1f) << "where it stepped on";
    EXPECT_NEAR(feet().y, top, 0.05f);
    EXPECT_NEAR(feet().z, kPlatformAt.z, 0.05f);
}

}  // namespace
}  // namespace content::sniper

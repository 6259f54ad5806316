// The mounted gun's aim: the base's traverse and the barrels' elevation limits, the gunner's
// body turning with the base, the way back to rest, and the aim ray the shots resolve.
#include "combat/TurretRotation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/GunnerTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/math/Mathf.h"

namespace game {
namespace {

using engine::Vec3;

class TurretRotationTest : public testing::GunnerTest {
protected:
    /// Degrees the base is turned from the gun's forward, right positive.
    float baseYaw() const {
        return Vec3::signedAngle(Vec3::forward(), base->transform().forward(), Vec3::up());
    }
    /// Degrees the barrels point above the horizontal (the base stays level).
    float barrelPitch() const {
        return std::asin(barrels->transform().forward().y) * engine::mathf::kRad2Deg;
    }
};

struct AimCase {
    const char* name;
    Vec3 offset;  ///< of the aim point from the gun
    bool limitTraverse;
    float yaw, pitch;  ///< degrees reached
};

class TurretLimitTest : public TurretRotationTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(TurretLimitTest, TheBaseAndBarrelsSettleWithinTheirLimits) {
    const AimCase c = GetParam();
    build();
    rotation->limitTraverse = c.limitTraverse;
    rotation->rightTraverse = 40;
    rotation->SetAimpoint(gun->transform().position() + c.offset);
    seconds(8);
    EXPECT_NEAR(baseYaw(), c.yaw, 0.1f);
    EXPECT_NEAR(barrelPitch(), c.pitch, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Aims, TurretLimitTest,
                         ::testing::Values(AimCase{"LeftLimited", {-50, 0, 0}, true, -60, 0},
                                           AimCase{"LeftFree", {-50, 0, 0}, false, -90, 0},
                                           AimCase{"RightLimited", {50, 0, 0}, true, 40, 0},
                                           AimCase{"DownLimited", {0, -20, 20}, true, 0, -5},
                                           AimCase{"UpWithin", {0, 20, 20}, true, 0, 45},
                                           AimCase{"UpLimited", {0, 50, 5}, true, 0, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurretRotationTest, TheBaseTurnsAtItsRateTheGunnerSlowerAndBothGoBackToRest) {
    build();
    EXPECT_TRUE(rotation->AtRest());
    rotation->SetAimpoint(gun->transform().position() + Vec3{-50, 0, 0});
    rotation->SetIdle(false);  // as the aim driver does: it leaves rest
    seconds(1);
    EXPECT_NEAR(baseYaw(), -30, 1.5f);
    EXPECT_NEAR(Vec3::signedAngle(Vec3::forward(), body->transform().forward(), Vec3::up()),
                -30 / TurretRotation::kPlayerLag, 1.5f);
    rotation->SetIdle(true);
    EXPECT_TRUE(rotation->Idle());
    seconds(0.5f);
    EXPECT_FALSE(rotation->AtRest());
    seconds(1.5f);
    EXPECT_TRUE(rotation->AtRest());
    EXPECT_EQ(base->transform().localRotation(), engine::Quat::identity());
}

TEST_F(TurretRotationTest, TheAimRayFollowsTheBarrelsOnlyWhileShown) {
    engine::GameObject *ahead = nullptr, *aside = nullptr;
    extra = [&](engine::Scene& s) {
        ahead = &floorBox(s, "Ahead", {0, 1, 30}, {2, 2, 2});
        aside = &floorBox(s, "Aside", {-30, 1, 0}, {2, 2, 2});
    };
    build();
    frames(1);
    EXPECT_EQ(TurretRotation::hit2->gameObject.get(), ahead);
    EXPECT_NEAR(TurretRotation::hit2->point.z, 29, 1e-3f);
    rotation->SetAimpoint(gun->transform().position() + Vec3{-50, 0, 0});
    seconds(4);
    EXPECT_EQ(TurretRotation::hit2->gameObject.get(), aside);
    rotation->showDebugRay = false;
    rotation->SetAimpoint(gun->transform().position() + Vec3{0, 0, 50});
    seconds(4);
    EXPECT_EQ(TurretRotation::hit2->gameObject.get(), aside);  // not refreshed
}

TEST_F(TurretRotationTest, DesignerCommandsOnlyWarnOncePlaying) {
    build();
    rotation->ClearTransforms();
    rotation->AutoPopulateBaseAndBarrels();
    EXPECT_EQ(rotation->turretBase.get(), base);
    EXPECT_EQ(rotation->turretBarrels.get(), barrels);
    EXPECT_TRUE(
        engine.log().contains("Gun: Turret cannot clear transforms while game is playing."));
}

}  // namespace
}  // namespace game

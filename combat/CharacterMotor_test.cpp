// The motor on the engine's character controller: top speeds by direction, gravity on the
// ground and in the air, the jump buffer, sliding down steep ground and what a moving
// platform's velocity does to a jump in each transfer mode.
#include "combat/CharacterMotor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/testing/GameTest.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

using content::testing::GameTest;
using engine::Vec3;
using Transfer = CharacterMotor::MovementTransferOnJump;

/// Counts the motor's messages.
class MotorEvents : public engine::Behaviour<MotorEvents> {
public:
    int jumps = 0, lands = 0, falls = 0;
    static void reflect(engine::Reflector<MotorEvents>& r) {
        r.method("OnJump", &MotorEvents::OnJump)
            .method("OnLand", &MotorEvents::OnLand)
            .method("OnFall", &MotorEvents::OnFall);
    }
    void OnJump() { ++jumps; }
    void OnLand() { ++lands; }
    void OnFall() { ++falls; }
};

/// Carries its kinematic body along +x at `speed` in physics steps.
class Shuttle : public engine::Behaviour<Shuttle> {
public:
    float speed = 2;  ///< m/s
    void fixedUpdate() override {
        auto* body = getComponent<engine::Rigidbody>();
        body->movePosition(transform().position() + Vec3{speed * time().deltaTime(), 0, 0});
    }
};

class MotorTest : public GameTest {
protected:
    CharacterMotor* motor = nullptr;
    MotorEvents* events = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* platform = nullptr;

    /// A motor with its feet at `feet`; `more` adds the ground.
    void build(const Vec3& feet, const std::function<void(engine::Scene&)>& more) {
        engine.time().setFixedDeltaTime(kStep);
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            if (more) more(s);
            body = &s.create("Motor");
            body->transform().setPosition(feet);
            auto& cc = body->addComponent<engine::CharacterController>();
            cc.setHeight(2);
            cc.setRadius(0.4f);
            cc.setCenter({0, 1, 0});
            motor = &body->addComponent<CharacterMotor>();
            events = &body->addComponent<MotorEvents>();
        }));
    }
    void onFloor(const Vec3& feet = {}) {
        build(feet, [](engine::Scene& s) { floorBox(s, "Floor", {0, -0.5f, 0}, {100, 1, 100}); });
    }
    /// A slab of `size` turned `degrees` about x (its top rises towards -z).
    static void ramp(engine::Scene& s, float degrees) {
        engine::GameObject& g = floorBox(s, "Ramp", {0, 0, 0}, {20, 1, 40});
        g.transform().setRotation(engine::Quat::euler(degrees, 0, 0));
    }
    Vec3 feet() const { return body->transform().position(); }
};

struct SpeedCase {
    const char* name;
    float forward, sideways, backwards, boost;
    Vec3 direction;
    float expected;  ///< m/s
};

TEST(CharacterMotorSpeed, TopSpeedFollowsTheEllipseWithTheBoostOnce) {
    const SpeedCase cases[] = {
        {"forward", 5, 5, 5, 1, {0, 0, 1}, 5},
        {"forward boosted", 5, 5, 5, 1.7f, {0, 0, 1}, 8.5f},
        {"sideways boosted", 5, 5, 5, 1.7f, {-1, 0, 0}, 8.5f},
        {"backwards", 6, 3, 2, 1, {0, 0, -0.5f}, 2},
        {"diagonal on the ellipse", 6, 3, 3, 1, {1, 0, 1}, 3.7947f},
        {"no sideways speed", 5, 0, 5, 1, {0, 0, 1}, 0},
        {"no direction", 5, 5, 5, 1, {0, 0, 0}, 0},
    };
    for (const SpeedCase& c : cases) {
        CharacterMotor m;
        m.maxForwardSpeed = c.forward;
        m.maxSidewaysSpeed = c.sideways;
        m.maxBackwardsSpeed = c.backwards;
        m.boostMults = c.boost;
        EXPECT_NEAR(m.MaxSpeedInDirection(c.direction), c.expected, 1e-3f) << c.name;
    }
}

TEST_F(MotorTest, AirborneGravityIsTwiceTheGroundsAndStopsAtTheFallLimit) {
    build({0, 50, 0}, {});
    frames(1);  // two steps: the first finds no ground and gives it up
    EXPECT_FALSE(motor->IsGrounded());
    EXPECT_EQ(events->falls, 1);
    const float before = motor->movement.velocity.y;
    engine.frame(kStep);
    EXPECT_NEAR(motor->movement.velocity.y - before, -2 * motor->gravity * kStep, 1e-3f);
    seconds(2);
    EXPECT_NEAR(motor->movement.velocity.y, -motor->maxFallSpeed, 1e-3f);
}

TEST_F(MotorTest, WalksAtTheTopSpeedAndLandsOnceOnTheFloor) {
    onFloor({0, 0.5f, 0});
    seconds(1);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_EQ(events->lands, 1);
    motor->inputMoveDirection = {1, 0, 0};
    seconds(1);
    EXPECT_NEAR(motor->movement.velocity.x, 5, 0.05f);
    EXPECT_NEAR(motor->movement.velocity.y, 0, 1e-3f);
    EXPECT_NEAR(feet().y, 0, 0.1f);
}

TEST_F(MotorTest, AJumpPressedShortlyBeforeLandingJumpsOnLanding) {
    // Falling from rest at twice the gravity: 0.25 m takes 0.16 s, 1 m takes 0.32 s.
    for (auto [height, jumps] : {std::pair{0.25f, true}, {1.0f, false}}) {
        onFloor({0, height, 0});
        frames(1);                // the motor starts grounded: a jump held now would start at once
        motor->inputJump = true;  // held from early in the fall
        ASSERT_TRUE(until([&] { return motor->IsGrounded() || motor->IsJumping(); }, 1)) << height;
        seconds(0.1f);
        EXPECT_EQ(motor->IsJumping(), jumps) << height;
        EXPECT_EQ(events->jumps, jumps ? 1 : 0) << height;
    }
}

TEST_F(MotorTest, SlidesDownGroundTooSteepToStandOn) {
    for (auto [degrees, slides] : {std::pair{60.0f, true}, {20.0f, false}}) {
        build({0, 12, 0}, [deg = degrees](engine::Scene& s) { ramp(s, deg); });
        frames(1);  // it starts grounded until its first move finds nothing below
        ASSERT_TRUE(until([&] { return motor->IsGrounded(); }, 3)) << degrees;
        const Vec3 start = feet();
        seconds(0.4f);
        EXPECT_EQ(motor->IsSliding(), slides) << degrees;
        const Vec3 d = feet() - start;
        const float downhill = Vec3{d.x, 0, d.z}.length();
        if (slides)
            EXPECT_GT(downhill, 2) << degrees;
        else
            EXPECT_LT(downhill, 0.05f) << degrees;
    }
}

struct TransferCase {
    const char* name;
    Transfer mode;
    float velocityX;            ///< m/s horizontal, 0.3 s after the jump
    float lowDrift, highDrift;  ///< m the body fell behind the platform in that time
};

TEST_F(MotorTest, APlatformsVelocityCarriesIntoAJumpByTheTransferMode) {
    const TransferCase cases[] = {
        {"none", Transfer::None, 0, -0.7f, -0.5f},
        {"at the jump only", Transfer::InitTransfer, 0, -0.6f, -0.3f},
        {"kept in the air", Transfer::PermaTransfer, 2, -0.1f, 0.1f},
        {"locked to the platform", Transfer::PermaLocked, 0, -0.1f, 0.1f},
    };
    for (const TransferCase& c : cases) {
        build({0, 1.05f, 0}, [this](engine::Scene& s) {
            floorBox(s, "Floor", {0, -0.5f, 0}, {100, 1, 100});
            platform = &floorBox(s, "Platform", {0, 0.5f, 0}, {20, 1, 20});
            auto& rb = platform->addComponent<engine::Rigidbody>();
            rb.setIsKinematic(true);
            platform->addComponent<Shuttle>();
        });
        motor->movingPlatform.movementTransfer = c.mode;
        seconds(1);
        ASSERT_TRUE(motor->IsGrounded()) << c.name;
        EXPECT_NEAR(feet().x - platform->transform().position().x, 0, 0.1f) << c.name;
        motor->inputJump = true;
        ASSERT_TRUE(until([&] { return motor->IsJumping(); }, 0.5f)) << c.name;
        motor->inputJump = false;
        const float gap = feet().x - platform->transform().position().x;
        seconds(0.3f);
        ASSERT_FALSE(motor->IsGrounded()) << c.name;
        EXPECT_NEAR(motor->movement.velocity.x, c.velocityX, 0.1f) << c.name;
        const float drift = feet().x - platform->transform().position().x - gap;
        EXPECT_GE(drift, c.lowDrift) << c.name;
        EXPECT_LE(drift, c.highDrift) << c.name;
    }
}

}  // namespace
}  // namespace game

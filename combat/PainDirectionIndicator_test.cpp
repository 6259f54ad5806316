// The pain arrow: it points at the last shooter in the player's frame and hides 2 s after
// the first hit of a series.
#include "combat/PainDirectionIndicator.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

class ArrowTest : public content::testing::GameTest {
protected:
    PainDirectionIndicator* indicator = nullptr;
    engine::GameObject *arrow = nullptr, *shooter = nullptr, *other = nullptr;

    void SetUp() override {
        ASSERT_TRUE(scene([this](engine::Scene& s) {
            engine::GameObject& player = s.create("Player");
            player.transform().setEulerAngles({0, 90, 0});  // facing +X
            arrow = &s.create("Arrow");
            arrow->setActive(false);
            shooter = &s.create("Shooter");
            shooter->transform().setPosition({0, 0, 10});  // on the player's left
            other = &s.create("Other");
            other->transform().setPosition({20, 0, 0});  // straight ahead
            indicator = &s.create("HUD").addComponent<PainDirectionIndicator>();
            indicator->arrow = arrow;
            indicator->Player = &player;
        }));
        frames(1);
    }
    /// Degrees between the arrow's turn and the one that points `angle` off the facing.
    float offBy(float angle) {
        return engine::Quat::angle(arrow->transform().localRotation(),
                                   engine::Quat::euler(0, 180, angle + 180));
    }
};

TEST_F(ArrowTest, ThePainArrowPointsAtTheLastShooter) {
    PainDirectionIndicator::Instance->PointArrow(shooter);
    frames(1);
    ASSERT_TRUE(arrow->activeSelf());
    EXPECT_NEAR(offBy(-90), 0, 0.05f) << "on the left";
    indicator->PointArrow(other);
    frames(1);
    EXPECT_NEAR(offBy(0), 0, 0.05f) << "ahead";
}

TEST_F(ArrowTest, TheArrowHidesTwoSecondsAfterTheFirstHitOfASeries) {
    indicator->PointArrow(shooter);
    seconds(1.5f);
    indicator->PointArrow(shooter);
    seconds(0.6f);
    EXPECT_FALSE(arrow->activeSelf()) << "2 s after the first hit, though the second was 0.5 s ago";
}

TEST_F(ArrowTest, CancellingKeepsTheArrowShown) {
    indicator->PointArrow(shooter);
    indicator->CancelInvokeArrow();
    seconds(2.5f);
    EXPECT_TRUE(arrow->activeSelf());
}

TEST_F(ArrowTest, WithoutAnArrowAHitIsOneLogLine) {
    indicator->arrow = nullptr;
    indicator->PointArrow(shooter);
    frames(2);
    EXPECT_TRUE(engine.log().contains("no arrow"));
}

}  // namespace
}  // namespace game

// The follow camera and the bullet camera's events: the camera settles behind and above its
// target at the class-wide distance and height, which the shake event changes; a ragdoll
// tagged for it takes the first slot; the touch controls come back 3 s after the shake.
#include "combat/SmoothFollow.h"

#include <gtest/gtest.h>

#include "combat/camerSlowMo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 30;

struct FollowWorld {
    engine::Engine e;
    engine::GameObject& target = e.createObject("Target");
    engine::GameObject& camera = e.createObject("Camera");
    SmoothFollow& follow = camera.addComponent<SmoothFollow>();
    camerSlowMo& events = camera.addComponent<camerSlowMo>();

    FollowWorld() {
        e.log().setEcho(false);
        target.transform().setPosition({3, 1, 4});
        target.transform().setEulerAngles({0, 90, 0});  // facing +X
        follow.target.emplace_back(&target);
    }
    void run(float seconds) {
        for (int i = 0; i < int(seconds / kFrame); ++i)
            e.frame(kFrame);
    }
};

TEST(SmoothFollowTest, SettlesBehindAndAboveItsTargetAndTheShakeMovesItCloserAndHigher) {
    FollowWorld w;
    w.run(5);
    // Behind a target facing +X is towards -X.
    engine::Vec3 at = w.camera.transform().position();
    EXPECT_NEAR(at.x, 3 - 10, 0.05f);
    EXPECT_NEAR(at.y, 1 + 5, 0.05f);
    EXPECT_NEAR(at.z, 4, 0.05f);
    const engine::Vec3 look = (w.target.transform().position() - at).normalized();
    EXPECT_GT(engine::Vec3::dot(w.camera.transform().forward(), look), 0.999f);

    w.events.camerashakedelay1();
    w.run(5);
    at = w.camera.transform().position();
    EXPECT_NEAR(at.x, 3 - 5, 0.05f);
    EXPECT_NEAR(at.y, 1 + 10, 0.05f);
}

TEST(SmoothFollowTest, ATaggedRagdollTakesTheFirstSlotAndAMissingEntryIsLoggedOnce) {
    FollowWorld w;
    engine::GameObject& ragdoll = w.e.createObject("Deer");
    ragdoll.setTag(SmoothFollow::kRagdollTag);
    w.run(0.1f);
    EXPECT_EQ(w.follow.target[0].get(), &ragdoll);
    w.follow.randm = 3;
    w.run(0.5f);
    int lines = 0;
    for (const engine::Log::Line& l : w.e.log().last(engine::Log::kRingLines))
        lines += l.text.find("no target at entry 3") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(CamerSlowMoTest, TheShakeBringsTheTouchControlsBackThreeSecondsLater) {
    FollowWorld w;
    engine::GameObject& controls = w.e.createObject("TouchControls");
    engine::GameObject& panel = w.e.createObject("Panel", &controls);
    auto& group = w.e.createObject("Pad", &panel).addComponent<engine::CanvasGroup>();
    group.alpha = 0;
    w.events.touchControls = &controls;
    w.events.camerashakedelay1();
    w.run(2.9f);
    EXPECT_EQ(group.alpha, 0);
    w.run(0.2f);
    EXPECT_EQ(group.alpha, 1);

    w.events.touchControls = nullptr;
    w.events.CanvasEnable();
    w.events.CanvasEnable();
    EXPECT_TRUE(w.e.log().contains("no canvas group"));
}

}  // namespace
}  // namespace game

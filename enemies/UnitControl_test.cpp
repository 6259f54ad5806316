#include "enemies/UnitControl.h"

#include <gtest/gtest.h>

#include <string>

#include "content/testing/GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"

namespace game {
namespace {

using engine::Vec3;

// The animator's "Forward" from the agent's velocity: a still agent skips the inverse turn, so
// every body turn, velocity and gait must give what the full sum gives (exactly zero for a
// still agent; the same sum otherwise, within the rounding another build of it may take).
TEST(UnitControlTest, ForwardIsTheVelocityDirectionsForwardShareInTheBodysFrame) {
    const Vec3 turns[] = {{}, {0, 90, 0}, {0, -135, 0}, {10, 200, -5}};
    const Vec3 velocities[] = {
        {},           {-0.0f, 0, -0.0f}, {1e-7f, 0, 0}, {0, 0, 2},       {0, 0, -1.5f},
        {3, 0, 0.4f}, {-0.7f, 0.1f, 1},  {0, 2, 0},     {0.2f, 0, 0.3f},
    };
    content::testing::GameWorld w;
    engine::GameObject* body = nullptr;
    ASSERT_TRUE(w.scene([&](engine::Scene& s) { body = &s.create("Soldier"); }));
    for (const Vec3& turn : turns) {
        body->transform().setEulerAngles(turn);
        for (const Vec3& v : velocities) {
            for (const bool run : {false, true}) {
                SCOPED_TRACE("turn y " + std::to_string(turn.y) + ", velocity " +
                             std::to_string(v.x) + " " + std::to_string(v.z) +
                             (run ? ", running" : ", walking"));
                float want = body->transform().inverseTransformDirection(v).normalized().z;
                if (!run) want = engine::mathf::clamp(want, 0.0f, UnitControl::kWalkForwardLimit);
                EXPECT_FLOAT_EQ(UnitControl::forwardOf(body->transform(), v, run), want);
            }
        }
    }
}

}  // namespace
}  // namespace game

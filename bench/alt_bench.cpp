// The alternative body's per-frame cost: "AltCourse" at 30 frames a second with 60 Hz physics
// and the modules a headless run installs, the body walking in circles in the open (stick
// held forward, the view turning and tilting to and fro), once with its controller, yaw and
// pitch components running and once with them switched off. The difference is the body's
// frame: its move, headroom and stance checks, sounds, animators, HUD and the two looks. A
// third run switches them off too but moves the character controller along the same kind of
// circle: the difference to the first is the components' own share, beside the engine's
// sweeps. Budget: 6 us a frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "combat/camerarotate.h"
#include "combat/playercontroller.h"
#include "combat/playerrotate.h"
#include "content/alt/AltCourse.h"
#include "content/testing/GameWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"

namespace {

using namespace engine;

constexpr int kWarmUp = 90;         ///< frames before measuring
constexpr Vec3 kOpen{-15, 0, -18};  ///< feet: a circle of 2.5 m here meets nothing

enum class Run { Body, NoBody, MoveOnly };

/// Walks the controller along a circle of 4 m/s turning 90 degrees a second, under a steady
/// fall, as the body does.
class CircleMove : public engine::Behaviour<CircleMove> {
public:
    void update() override {
        const float dt = time().deltaTime();
        yaw_ += 90 * dt;
        const float r = yaw_ * 3.14159265f / 180;
        getComponent<CharacterController>()->move(Vec3{std::sin(r) * 4, -1, std::cos(r) * 4} * dt);
    }

private:
    float yaw_ = 0;
};

struct Course : content::testing::GameWorld {
    int frame = 0;

    explicit Course(Run run) {
        const bool withBody = run == Run::Body;
        input.each = [this](Input& in) {
            in.setAxis("Vertical", 1);
            in.setAxis("Mouse X", 0.5f);                              // 3 degrees a frame
            in.setAxis("Mouse Y", std::sin(float(++frame) * 0.05f));  // up and down
        };
        scene(content::alt::build);
        GameObject* body = engine.find(content::alt::kBody);
        body->transform().setPosition(kOpen);
        if (!withBody) {
            body->getComponent<game::playercontroller>()->setEnabled(false);
            body->getComponent<game::playerrotate>()->setEnabled(false);
            engine
                .find(std::string(content::alt::kBody) + "/" + std::string(content::alt::kCamera))
                ->getComponent<game::camerarotate>()
                ->setEnabled(false);
            if (run == Run::MoveOnly) body->addComponent<CircleMove>();
        }
        frames(kWarmUp);
    }
};

void frames(benchmark::State& state, Run run) {
    Course c(run);
    for (auto _ : state)
        c.engine.frame(c.frameTime);
}

void BM_AltCourseFrameWithBody(benchmark::State& state) {
    frames(state, Run::Body);
}
void BM_AltCourseFrameWithoutBody(benchmark::State& state) {
    frames(state, Run::NoBody);
}
void BM_AltCourseFrameControllerMoveOnly(benchmark::State& state) {
    frames(state, Run::MoveOnly);
}

BENCHMARK(BM_AltCourseFrameWithBody)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AltCourseFrameWithoutBody)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AltCourseFrameControllerMoveOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

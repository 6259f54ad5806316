#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"

namespace engine {
namespace {

struct DampedFloatTest : ::testing::Test {
    Engine engine;
    Animator* animator = nullptr;
    Animator::ParameterHandle handle{"Forward"};

    void SetUp() override {
        engine.log().setEcho(false);
        engine.addSystem<AnimationSystem>(engine);
        auto controller = std::make_shared<AnimatorController>("Damped");
        controller->addFloat("Forward");
        controller->addLayer("Base").addState("Stand");
        animator = &engine.createObject("Body").addComponent<Animator>();
        animator->setRuntimeAnimatorController(controller);
    }
};

/// The arguments of one damped write.
struct Step {
    float target, dampTime, deltaTime;
};

/// Drives the parameter from `start` (at rest) through `steps`, by name and by handle, and
/// the spring of mathf::smoothDamp alongside: every value must match to the bit.
void expectTheSpringsValues(Animator& animator, Animator::ParameterHandle& handle, float start,
                            const std::vector<Step>& steps, bool byHandle) {
    if (byHandle)
        animator.setFloat(handle, start);
    else
        animator.setFloat("Forward", start);
    float value = start, velocity = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (byHandle)
            animator.setFloat(handle, s.target, s.dampTime, s.deltaTime);
        else
            animator.setFloat("Forward", s.target, s.dampTime, s.deltaTime);
        if (s.dampTime <= 0) {
            value = s.target;
            velocity = 0;
        } else if (s.deltaTime > 0) {
            value = mathf::smoothDamp(value, s.target, velocity, s.dampTime, mathf::kInfinity,
                                      s.deltaTime);
        }
        ASSERT_EQ(std::bit_cast<uint32_t>(animator.getFloat("Forward")),
                  std::bit_cast<uint32_t>(value))
            << animator.getFloat("Forward") << " against " << value;
    }
}

// The damped write takes its own spring step; it must give mathf::smoothDamp's values, the
// velocity carried from step to step, on the rows where one check or another decides: at rest
// on the target, signed zeros, damping below the shortest smoothing time, steps long enough to
// overshoot, zero and no damping, huge values whose difference overflows.
TEST_F(DampedFloatTest, GivesTheSpringsValuesOnEdgeRows) {
    struct Row {
        const char* what;
        float start;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        {"walks up and settles", 0, {{0.5f, 0.1f, 1 / 30.0f}, {0.5f, 0.1f, 1 / 30.0f}}},
        {"at rest on the target", 0.25f, {{0.25f, 0.1f, 1 / 30.0f}, {0.25f, 0.1f, 0.02f}}},
        {"negative zero", -0.0f, {{-0.0f, 0.1f, 1 / 30.0f}, {0.0f, 0.1f, 1 / 30.0f}}},
        {"damping below the shortest", 1, {{0, 1e-7f, 1 / 30.0f}, {2, 0.00005f, 0.01f}}},
        {"long steps overshoot", -1, {{1, 0.05f, 2}, {-1, 0.01f, 50}, {3, 0.2f, 1e6f}}},
        {"no damping, no step", 0.5f, {{1, 0, 0.1f}, {2, 0.1f, 0}, {-2, -1, 0.1f}}},
        {"overflowing difference", 3e38f, {{-3e38f, 0.1f, 0.03f}, {3e38f, 0.5f, 0.03f}}},
        {"tiny values", 1e-38f, {{-1e-38f, 0.1f, 0.03f}, {1e-45f, 0.3f, 0.01f}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (bool byHandle : {false, true})
            expectTheSpringsValues(*animator, handle, r.start, r.steps, byHandle);
    }
}

TEST_F(DampedFloatTest, GivesTheSpringsValuesOnSeededWalks) {
    std::mt19937 rng(29);
    std::uniform_real_distribution<float> unit(0, 1), signedUnit(-1, 1);
    for (int walk = 0; walk < 200; ++walk) {
        SCOPED_TRACE("walk " + std::to_string(walk));
        const float scale = walk % 4 == 0 ? 1000.0f : 1.0f;
        std::vector<Step> steps;
        float target = scale * signedUnit(rng);
        for (int i = 0; i < 40; ++i) {
            // Targets hold a while, as an agent's speed does, then jump.
            if (unit(rng) < 0.2f) target = scale * signedUnit(rng);
            steps.push_back({target, 0.02f + 0.3f * unit(rng), (1 + 3 * unit(rng)) / 60.0f});
        }
        expectTheSpringsValues(*animator, handle, scale * signedUnit(rng), steps, walk % 2 == 1);
    }
}

}  // namespace
}  // namespace engine

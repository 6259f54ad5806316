// Test helper (not part of the library): an engine with physics, animation and silent audio
// at the mission clocks (30 frames a second, 60 Hz physics), a floor, and the content's
// player rig with its HUD; input is written at the start of each frame as a device would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/Footsteps.h"
#include "combat/InputControl.h"
#include "combat/SmoothMouseLook.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "missions/ButtonController.h"

namespace game::testing {

/// Runs the test's input writes in the input step of every frame (held values) and once
/// (presses), before the components read Input.
class TestInput : public engine::System {
public:
    explicit TestInput(engine::Engine& e) : engine_(e) {}
    std::function<void(engine::Input&)> each;
    std::vector<std::function<void(engine::Input&)>> once;
    void frameStart() override {
        engine::Input& in = engine_.input();
        for (auto& f : once)
            f(in);
        once.clear();
        for (const std::string& b : release_)
            in.setButton(b, false);
        release_ = std::move(pressed_);
        pressed_.clear();
        if (each) each(in);
    }
    /// Presses a button for one frame.
    void press(std::string name) {
        once.push_back([this, name](engine::Input& in) {
            in.setButton(name, true);
            pressed_.push_back(name);
        });
    }

private:
    engine::Engine& engine_;
    std::vector<std::string> pressed_, release_;
};

class RigTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30;  ///< s
    static constexpr float kStep = 1.0f / 60;   ///< s

    engine::Engine engine;
    engine::PhysicsWorld& world;
    TestInput& input;
    content::rig::PlayerRig rig;
    content::rig::RigHud hud;
    /// Adds level geometry before the rig is built.
    std::function<void(engine::Scene&)> level;
    /// Changes designer values of the rig after it is built, before it wakes.
    std::function<void(engine::Scene&)> designer;
    engine::Vec3 feet{0, 0, 0};
    float yaw = 0;

    RigTest()
        : world(engine.addSystem<engine::PhysicsWorld>(engine)),
          input(engine.addSystem<TestInput>(engine)) {
        engine.log().setEcho(false);
        engine::AudioSystem::Settings audio;
        audio.output = engine::AudioSystem::Output::Offline;
        engine.addSystem<engine::AudioSystem>(engine, audio);
        engine.addSystem<engine::AnimationSystem>(engine);
    }

    /// Builds the scene (floor, `level`, HUD and rig) and wakes it.
    void load() {
        engine.time().setFixedDeltaTime(kStep);
        engine.scenes().add("RigTest", [this](engine::Scene& s) {
            floorBox(s, "Floor", {0, -0.5f, 0}, {200, 1, 200});
            if (level) level(s);
            hud = content::rig::buildRigHud(s);
            rig = content::rig::buildPlayerRig(s, hud, feet, yaw);
            if (designer) designer(s);
        });
        ASSERT_TRUE(engine.loadSceneNow("RigTest"));
    }

    static engine::GameObject& floorBox(engine::Scene& s, const std::string& name,
                                        const engine::Vec3& centre, const engine::Vec3& size,
                                        const char* tag = "Untagged") {
        engine::GameObject& g = s.create(name);
        g.setTag(tag);
        g.transform().setPosition(centre);
        g.transform().setLocalScale(size);
        g.addComponent<engine::BoxCollider>();
        return g;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrame);
    }
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }

    FPSPlayer& player() { return *rig.player->getComponent<FPSPlayer>(); }
    FPSRigidBodyWalker& walker() { return *rig.player->getComponent<FPSRigidBodyWalker>(); }
    InputControl& controls() { return *rig.player->getComponent<InputControl>(); }
    SmoothMouseLook& look() { return *rig.camera->getComponent<SmoothMouseLook>(); }
    engine::Vec3 position() { return rig.player->transform().position(); }
    engine::Vec3 velocity() { return rig.player->getComponent<engine::Rigidbody>()->velocity(); }
    /// Feet height of the player.
    float feetY() { return position().y - walker().capsuleHalfHeight(); }
    /// Holds the move stick at (x, y) every frame.
    void hold(float x, float y) {
        input.each = [x, y](engine::Input& in) {
            in.setAxis("Joystick Move X", x);
            in.setAxis("Joystick Move Y", y);
        };
    }
    /// The player walks (the HUD's run/walk button pressed once from the running start).
    void walkMode() {
        if (controls().sprintHold) player().RunOrWalk();
    }
};

}  // namespace game::testing

// Test helper (not part of the library): one game world for the game layer's tests and
// benchmarks. An engine with the modules a headless run installs (window without SDL, renderer
// without a back end, UI with the desktop bindings, silent audio, animation, physics,
// navigation), input written in each frame's input step as a device would, the clocks a headless
// mission run keeps (30 frames a second, 60 Hz physics), a scene built from a lambda in one line,
// and the player rig with its HUD on demand.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/SmoothMouseLook.h"
#include "content/Content.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/TestInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace content::testing {

class GameWorld {
public:
    using Builder = std::function<void(engine::Scene&)>;

    static constexpr float kFrame = 1.0f / 30;  ///< s, a headless run's frame
    static constexpr float kStep = 1.0f / 60;   ///< s, the missions' physics step
    static constexpr const char* kTestScene = "Test";

    engine::Engine engine;
    /// Added after the UI: what a test writes wins over the bindings and touch controls.
    engine::testing::TestInput& input;
    float frameTime = kFrame;  ///< s, each frame of frames(), seconds() and until()

    // The player's scene (load()): level geometry after the floor, the rig at `feet` facing
    // `yaw`, and designer changes made after the rig is built, before it wakes.
    Builder level;
    Builder designer;
    engine::Vec3 feet{0, 0, 0};
    float yaw = 0;
    content::rig::PlayerRig rig;
    content::rig::RigHud hud;

    GameWorld() : input(installed(engine)) {}
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    /// Registers `build` as the scene "Test" and loads it now; false when it did not load.
    bool scene(Builder build) {
        engine.scenes().add(kTestScene, std::move(build));
        return engine.loadSceneNow(kTestScene);
    }

    /// Loads the player's scene at the 60 Hz step: a 200 m floor, `level`, the HUD, the rig
    /// and `designer`.
    void load() {
        engine.time().setFixedDeltaTime(kStep);
        scene([this](engine::Scene& s) {
            floorBox(s, "Floor", {0, -0.5f, 0}, {200, 1, 200});
            if (level) level(s);
            hud = content::rig::buildRigHud(s);
            rig = content::rig::buildPlayerRig(s, hud, feet, yaw);
            if (designer) designer(s);
        });
    }

    /// A static box collider of `size` m centred at `centre`.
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
            engine.frame(frameTime);
    }
    /// As many whole frames as come nearest to `s` seconds.
    void seconds(float s) { frames(int(s / frameTime + 0.5f)); }
    /// Runs frames until `cond` holds, for at most `maxSeconds` of frames; whether it held.
    bool until(const std::function<bool()>& cond, float maxSeconds) {
        for (int n = int(maxSeconds / frameTime + 0.5f); !cond(); --n) {
            if (n <= 0) return false;
            engine.frame(frameTime);
        }
        return true;
    }

    // The rig's parts, once load() has built it.
    game::FPSPlayer& player() { return *rig.player->getComponent<game::FPSPlayer>(); }
    game::FPSRigidBodyWalker& walker() {
        return *rig.player->getComponent<game::FPSRigidBodyWalker>();
    }
    game::InputControl& controls() { return *rig.player->getComponent<game::InputControl>(); }
    game::SmoothMouseLook& look() { return *rig.camera->getComponent<game::SmoothMouseLook>(); }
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

private:
    static engine::testing::TestInput& installed(engine::Engine& e) {
        e.log().setEcho(false);
        content::installSystems(e, {});
        return e.addSystem<engine::testing::TestInput>(e);
    }
};

}  // namespace content::testing

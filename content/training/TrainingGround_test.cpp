// The training ground end to end, in process: the game's modules as a headless run installs
// them, the scene, and a parsed script that drives the touch layer (taps, the move-stick axis,
// a look drag, button presses). The rig walks, turns, runs, jumps, goes prone, crawls and
// rises; dumps along the way show where it is.
#include "content/training/TrainingGround.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/Footsteps.h"
#include "combat/InputControl.h"
#include "combat/MovePlayerAndCamera.h"
#include "combat/SmoothMouseLook.h"
#include "content/Content.h"
#include "content/rig/RigNames.h"
#include "content/testing/GameTest.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/ui/Image.h"
#include "missions/ButtonController.h"

namespace content::training {
namespace {

/// The position of the first active object at `path` in a dump.
engine::Vec3 at(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return {o["position"][0], o["position"][1], o["position"][2]};
    ADD_FAILURE() << "no object " << path;
    return {};
}

class TrainingGroundRun : public content::testing::GameTest {
protected:
    engine::Engine& e = engine;
    std::vector<nlohmann::json> dumps;

    void run(const std::string& text, double untilSeconds) {
        registerScenes(e.scenes());
        engine::ScriptParse script = engine::parseScript(text);
        ASSERT_TRUE(script.ok()) << script.error;
        e.addSystem<engine::ScriptPlayer>(e, script.actions);
        ASSERT_TRUE(e.loadSceneNow(kScene));
        GameWorld::until([&] { return reached(untilSeconds) || e.quitRequested(); }, 60);
    }
    /// A dump taken now, kept for the checks.
    const nlohmann::json& snapshot() { return dumps.emplace_back(engine::Dump(e).json()); }
    // The scene's own rig, not one load() built.
    game::FPSPlayer& player() { return *game::FPSPlayer::Instance.get(); }
    game::FPSRigidBodyWalker& walker() { return *player().FPSWalkerComponent; }
    /// Whether the unscaled clock has come within half a frame of `seconds`.
    bool reached(double seconds) {
        return e.time().unscaledTimeAsDouble() + frameTime / 2 >= seconds;
    }
    void until(double seconds) {
        GameWorld::until([&] { return reached(seconds); }, 60);
    }
};

TEST_F(TrainingGroundRun, WalkTurnRunJumpProneAndRiseFromAScript) {
    const std::string body(rig::kPlayer);
    run("0.4 tap RunButton\n"  // walk
        "0.6 tap SettingsButton\n"
        "0.8 tap AimSlider\n"  // the slider's middle: "Aim" 0.35
        "1.5 axis \"Joystick Move Y\" 1 1\n"
        "1.7 tap CloseButton\n"  // once the settings button shows the panel open (1 s)
        "3.2 drag 800 0 0.5\n"   // the look pad turns the view about 147 degrees
        "4.4 tap RunButton\n"    // run
        "4.6 axis \"Joystick Move Y\" 1 1.5\n"
        "6.6 button Jump press\n"
        "8.0 button Prone press\n"
        "9.0 axis \"Joystick Move Y\" 1 1\n"
        "10.8 button Prone press\n"  // rises to a crouch
        "12.2 button Jump press\n",  // stands
        3.0);
    ASSERT_NE(game::FPSPlayer::Instance.get(), nullptr);
    const float aim = e.prefs().getFloat(game::pref::kAim);
    EXPECT_NEAR(aim, 0.35f, 0.01f);
    const engine::Vec3 walked = at(snapshot(), body);
    EXPECT_NEAR(walked.x, 0, 0.05f);
    EXPECT_GT(walked.z, 3);  // about 4 m in a second at walking speed
    EXPECT_LT(walked.z, 4.5f);
    EXPECT_FALSE(walker().sprintActive);
    const game::ButtonController& hud = *game::ButtonController::Instance.get();
    EXPECT_FLOAT_EQ(hud.SettingPanel->transform().localScale().x, 0) << "the settings closed";
    auto runPicture = [&] {
        return hud.RunButtonObj->getComponent<engine::Image>()->sprite.texture;
    };
    EXPECT_EQ(runPicture(), hud.RunTexture.texture) << "walking: the button offers the run";
    const auto* steps = player().gameObject().getComponent<game::Footsteps>();
    ASSERT_NE(steps, nullptr);
    EXPECT_NE(steps->lastClip(), nullptr) << "the walking camera's steps sounded";
    EXPECT_EQ(steps->materialType, game::tag::kStone);

    until(4.2);
    auto* look = player().MouseLookComponent.get();
    ASSERT_NE(look, nullptr);
    const float turned = 800 * kFrame * aim * aim * look->sensitivity;
    EXPECT_NEAR(look->rotationX, turned, 3);

    until(6.3);
    EXPECT_EQ(runPicture(), hud.WalkTexture.texture);
    const engine::Vec3 ran = at(snapshot(), body);
    const float yaw = std::atan2(ran.x - walked.x, ran.z - walked.z) * 57.29578f;
    EXPECT_NEAR(yaw, turned, 4);
    EXPECT_GT(std::hypot(ran.x - walked.x, ran.z - walked.z), 9) << "running is faster";

    until(6.95);
    EXPECT_GT(at(snapshot(), body).y, 2.2f) << "in the air";

    until(10.5);
    const engine::Vec3 prone = at(snapshot(), body);
    EXPECT_TRUE(walker().prone);
    EXPECT_NEAR(prone.y, walker().proneCapsuleHeight / 2, 0.05f);
    EXPECT_GT(std::hypot(prone.x - ran.x, prone.z - ran.z), 1) << "crawled";

    until(12.0);
    EXPECT_TRUE(walker().crouched);
    EXPECT_NEAR(at(snapshot(), body).y, walker().crouchingCapsuleHeight / 2, 0.05f);

    until(13.5);
    const nlohmann::json& end = snapshot();
    EXPECT_FALSE(walker().crouched);
    EXPECT_NEAR(at(end, body).y, 1, 0.05f);
    EXPECT_FLOAT_EQ(player().hitPoints, 100);
    EXPECT_EQ(end["scene"], std::string(kScene));
    for (const auto& line : end["log"])
        EXPECT_EQ(line.get<std::string>().rfind("error", 0), std::string::npos) << line;
}

TEST_F(TrainingGroundRun, TheTowersDropHurtsAndAPickupOnACrateIsCollected) {
    run("", 0.2);
    // Put the player on the tower's edge and walk off it (the drop is kTowerTop).
    auto* mover = player().gameObject().engine()->find(rig::kMover);
    ASSERT_NE(mover, nullptr);
    player().InputComponent->sprintHold = false;
    auto& move = *mover->getComponent<game::MovePlayerAndCamera>();
    move.MovePlayer({kRampX, kTowerTop + 1, 8.2f}, 1e-3f, 0);
    e.input().setAxis("Joystick Move Y", 1);
    until(3);
    e.input().setAxis("Joystick Move Y", 0);
    until(4);
    EXPECT_NEAR(walker().transform().position().y, 1, 0.05f);
    EXPECT_NEAR(player().hitPoints, 100 - kTowerTop * walker().fallDamageMultiplier, 0.3f);

    // Facing the ammo crate from beside it, looking a little down: the pickup goes.
    engine::GameObject* ammo = e.find("Ammo Pickup");
    ASSERT_NE(ammo, nullptr);
    engine::Ref<engine::GameObject> alive = ammo;
    move.MovePlayer(kAmmoCrate + engine::Vec3{1.3f, 1, 0}, -90, -22);
    until(5.5);
    EXPECT_FALSE(alive);
}

TEST_F(TrainingGroundRun, ADeadlyFallFadesToBlackAndReloadsTheScene) {
    run("", 0.5);
    engine::Ref<game::FPSPlayer> first = game::FPSPlayer::Instance;
    auto* mover = e.find(rig::kMover);
    ASSERT_NE(mover, nullptr);
    // 60 m above the field: 120 hit points of falling damage.
    mover->getComponent<game::MovePlayerAndCamera>()->MovePlayer({0, 61, 0}, 0, 0);
    for (int i = 0; i < 150 && first && first->hitPoints >= 1; ++i)
        e.frame(kFrame);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->hitPoints, 100 - 60 * 2, 0.5f);
    EXPECT_TRUE(first->levelLoadFadeObj->activeSelf()) << "fading to black";
    const double died = e.time().unscaledTimeAsDouble();
    until(died + 1.0);
    EXPECT_TRUE(first) << "still fading";
    until(died + 1.5);
    EXPECT_FALSE(first) << "the scene was loaded again";
    ASSERT_NE(game::FPSPlayer::Instance.get(), nullptr);
    EXPECT_FLOAT_EQ(game::FPSPlayer::Instance->hitPoints, 100);
    EXPECT_EQ(e.activeSceneName(), std::string(kScene));
}

}  // namespace
}  // namespace content::training

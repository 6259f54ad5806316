// The alternative body on a floor: fall damage and its camera kick, gaits and the run rules,
// crouching under a ceiling, the health text and pain flash down to the corpse, the pain
// sounds' draw, the look's limits and kick, and a ladder climb.
#include "combat/playercontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "combat/LadderVolume.h"
#include "combat/camerarotate.h"
#include "combat/playerrotate.h"
#include "combat/weaponselector.h"
#include "content/testing/GameTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

using content::testing::GameTest;
using engine::Vec3;

// 800 samples at 8000 a second last a tenth of a second, so a clip has ended long before a test
// that waits a second looks at its source. Each call makes a new object, and the tests compare
// clips by pointer.
std::shared_ptr<const engine::AudioClip> clip(const char* name) {
    return std::make_shared<engine::AudioClip>(name, 1, 8000, std::vector<float>(800, 0.1f));
}

// A body with its camera, sound sources, HUD elements and corpse template. build reassigns all of
// these pointers, so a test that loops over cases has to fetch other components again after each
// call and must not keep older ones.
class AltBodyTest : public GameTest {
protected:
    engine::GameObject *body = nullptr, *camera = nullptr, *gun = nullptr;
    playercontroller* pc = nullptr;
    camerarotate* pitch = nullptr;
    playerrotate* yaw = nullptr;
    weaponselector* selector = nullptr;
    engine::Text* text = nullptr;
    engine::RawImage* flash = nullptr;

    /// The body with its feet at `feet` on a floor, `more` adding to the scene first.
    void build(const Vec3& feet, const std::function<void(engine::Scene&)>& more = {},
               const std::function<void(engine::Scene&)>& after = {}) {
        engine.time().setFixedDeltaTime(kStep);
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            floorBox(s, "Floor", {0, -0.5f, 0}, {200, 1, 200});
            if (more) more(s);
            engine::GameObject& corpse = s.createTemplate("AltCorpse");
            body = &s.create("AltPlayer");
            body->setLayer(layerOfBody);
            body->transform().setPosition(feet);
            auto& cc = body->addComponent<engine::CharacterController>();
            cc.setRadius(0.4f);
            cc.setHeight(2);
            cc.setCenter({0, 1, 0});
            yaw = &body->addComponent<playerrotate>();
            selector = &body->addComponent<weaponselector>();
            pc = &body->addComponent<playercontroller>();
            camera = &s.create("AltCamera", body);
            camera->setTag(std::string(engine::Camera::kMainCameraTag));
            camera->transform().setLocalPosition({0, 1.75f, 0});
            camera->addComponent<engine::Camera>();
            pitch = &camera->addComponent<camerarotate>();
            gun = &s.create("Gun", camera);
            selector->weapons.push_back(gun);
            pc->mycamera = camera;
            pc->recoilCamera = camera;
            pc->Deadplayer = &corpse;
            pc->myAudioSource = &body->addComponent<engine::AudioSource>();
            pc->myAudioSource2 = &body->addComponent<engine::AudioSource>();
            pc->hurtsounds = {clip("a"), clip("b"), clip("c")};
            // Layer 0 alone: the headroom ray starts at the feet, within the body's own capsule on
            // layer 11, and must not take that for a ceiling.
            pc->mask = 1;
            text = &s.create("Health").addComponent<engine::Text>();
            flash = &s.create("Flash").addComponent<engine::RawImage>();
            pc->healthtext = text;
            pc->painflashtexture = flash;
            if (after) after(s);
        }));
        // A body placed at floor level has no ground contact before its first move, so this frame
        // counts as airborne and pushes nextjump to about 1.5 s.
        frames(1);
    }
    Vec3 feet() const { return body->transform().position(); }
    /// Horizontal speed over `measure` s after `settle` s.
    float steadySpeed(float settle = 1, float measure = 1) {
        // Settling hides the first frames, in which a held run is still a walk because setGait
        // wants forward motion first. The result is distance over time, so it checks the actual
        // move and not the speed field.
        seconds(settle);
        const Vec3 a = feet();
        seconds(measure);
        const Vec3 d = feet() - a;
        return Vec3{d.x, 0, d.z}.length() / measure;
    }
    void hold(float h, float v, bool run = false) {
        input.each = [h, v, run](engine::Input& in) {
            in.setAxis(playercontroller::kHorizontal, h);
            in.setAxis(playercontroller::kVertical, v);
            in.setButton(playercontroller::kRun, run);
        };
    }

    int layerOfBody = 11;
};

// Half of 20 * 3² is 90 m and half of 20 * 1.5² is 22.5 m. The controller adds gravity before each
// move, so a stepped fall covers a little more, which the extra metre of the longer one allows
// for. The losses are 2 * 3 * 10 = 60, and nothing for 1.5 s, which is below the 2 s threshold.
TEST_F(AltBodyTest, LandingAfterTheThresholdCostsTwiceTheAirTimesDamageAndKicksThePitch) {
    struct Case {
        float height;  ///< m: a fall from rest at 20 m/s² per frame
        float seconds, loss;
    } const cases[] = {{91, 3, 60}, {22.5f, 1.5f, 0}};
    for (const Case& c : cases) {
        build({0, c.height, 0});
        pc->falldamage = 10;
        pc->regen = 0;
        auto* cc = body->getComponent<engine::CharacterController>();
        float before = 0;
        ASSERT_TRUE(until(
            [&] {
                // Overwritten in each airborne frame, so at the landing it holds the pitch from
                // the frame just before. Damage sends the kick in the landing frame itself.
                if (!cc->isGrounded()) before = pitch->rotationY;
                return cc->isGrounded();
            },
            c.seconds + 1))
            << c.height;
        EXPECT_NEAR(1000 - pc->hitpoints, c.loss, 1) << c.height;
        // The landing frame's kick, beside at most one frame of idle sway.
        const float kick = 20 * (c.loss / 3) * kFrame;
        EXPECT_NEAR(pitch->rotationY - before, kick, 0.02f) << c.height;
    }
}

// The expected speeds are normalspeed 4, runspeed 8 and crouchspeed 1. Sideways or backwards
// motion has no forward part above 0.5 m/s, so the held button has no effect; when crouched, the
// grounded step has cleared canrun.
TEST_F(AltBodyTest, GaitsAndTheRunRules) {
    struct Case {
        const char* name;
        float h, v;
        bool run, crouch;
        float speed;  ///< m/s
    } const cases[] = {
        {"walk", 0, 1, false, false, 4},
        {"run forwards", 0, 1, true, false, 8},
        {"run held sideways walks", 1, 0, true, false, 4},
        {"run held backwards walks", 0, -1, true, false, 4},
        {"crouched never runs", 0, 1, true, true, 1},
    };
    for (const Case& c : cases) {
        build({});
        if (c.crouch) {
            input.press(std::string(playercontroller::kCrouch));
            frames(2);
            ASSERT_TRUE(pc->crouching) << c.name;
        }
        hold(c.h, c.v, c.run);
        EXPECT_NEAR(steadySpeed(), c.speed, 0.1f) << c.name;
        EXPECT_EQ(pc->running, c.speed == 8) << c.name;
    }
}

// The footstep source gets the clip too, but a body standing still pauses that source in the
// same frame, so only the take-off's is heard.
TEST_F(AltBodyTest, TakingOffPlaysTheJumpClipOnTheSecondSource) {
    build({});
    pc->jumpclip = clip("jump");  // the only clip: what plays is the jump's
    seconds(1.7f);                // past nextjump
    auto* cc = body->getComponent<engine::CharacterController>();
    ASSERT_TRUE(cc->isGrounded());
    // Both sources must be silent here, or a sound left over from the landing would pass for the
    // jump's.
    EXPECT_FALSE(pc->myAudioSource->isPlaying());
    EXPECT_FALSE(pc->myAudioSource2->isPlaying());
    input.press(std::string(playercontroller::kJump));
    frames(1);  // the jump starts and the body leaves the ground in the same frame
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_TRUE(pc->myAudioSource2->isPlaying());
    EXPECT_GT(pc->moveDirection.y, 0);
}

// The ray reaches 2.2 m up from the feet, whichever way the stance would change. So 2.1 m of room
// refuses even crouching down, and 1.5 m keeps a crouched body down.
TEST_F(AltBodyTest, CrouchingTogglesOnlyWithHeadroom) {
    struct Case {
        const char* name;
        float ceiling;  ///< m above the feet of a ceiling's underside; 0: open sky
        bool crouched;  ///< before the press
        bool after;
    } const cases[] = {
        {"down under the sky", 0, false, true},
        {"up under the sky", 0, true, false},
        {"not down under 2.1 m", 2.1f, false, false},
        {"not up under 1.5 m", 1.5f, true, true},
    };
    for (const Case& c : cases) {
        build({}, [&](engine::Scene& s) {
            if (c.ceiling > 0) floorBox(s, "Ceiling", {0, c.ceiling + 0.5f, 0}, {6, 1, 6});
        });
        // Set directly, since under the 1.5 m ceiling the button itself would be refused. The two
        // frames let fitController shrink the capsule before the press.
        pc->crouching = c.crouched;
        frames(2);
        input.press(std::string(playercontroller::kCrouch));
        frames(2);
        EXPECT_EQ(pc->crouching, c.after) << c.name;
        EXPECT_FLOAT_EQ(body->getComponent<engine::CharacterController>()->height(),
                        c.after ? pc->crouchHeight : pc->normalHeight)
            << c.name;
    }
}

TEST_F(AltBodyTest, TheHudShowsHitPointsAndTheCorpseReplacesTheBodyAtZero) {
    build({});
    seconds(1);
    EXPECT_EQ(text->text, "100");
    EXPECT_NEAR(flash->fadeAlpha(), 0, 1e-4f);
    // Regeneration overshoots the ceiling; the flash stays clear.
    pc->hitpoints = 999;
    frames(1);
    EXPECT_GT(pc->hitpoints, pc->maxhitpoints);
    seconds(1);
    EXPECT_NEAR(flash->fadeAlpha(), 0, 1e-4f);
    pc->regen = 0;
    pc->Damage(pc->hitpoints - 425);  // 42.5 shows as 42: halves go to the even neighbour
    frames(1);
    EXPECT_EQ(text->text, "42");
    // Brings hit points to zero. Death waits for the next update, which creates the corpse and
    // then still writes the text, so "0" appears although the body is gone after that frame.
    pc->Damage(425);
    frames(1);
    EXPECT_EQ(engine.find("AltPlayer"), nullptr);
    ASSERT_NE(engine.find("AltCorpse"), nullptr);
    EXPECT_EQ(text->text, "0");
    // Longer than the 0.5 s fade. Its target was set in the body's last frame, 1 - 0 / 1000 = 1,
    // and the image finishes it without the controller.
    seconds(0.6f);
    EXPECT_NEAR(flash->fadeAlpha(), 1, 1e-3f) << "opaque";
}

// No frame has to pass between hits: the draw is held back by the first source, which is silent
// under a standing body, while the pain sounds play on the second. Six hits in a row therefore
// make six draws.
TEST_F(AltBodyTest, PainSoundsNeverRepeatAndNeedTwoEntries) {
    build({});
    auto last = pc->hurtsounds[0];
    for (int i = 0; i < 6; ++i) {
        pc->Damage(1);
        EXPECT_NE(pc->hurtsounds[0], last) << i;  // the one just played went to entry 0
        last = pc->hurtsounds[0];
    }
    // Leaves only the entry last played: the hit still costs its points, but there is nothing else
    // to draw.
    pc->hurtsounds.resize(1);
    const float before = pc->hitpoints;
    pc->Damage(5);
    EXPECT_FLOAT_EQ(pc->hitpoints, before - 5);
    EXPECT_EQ(pc->hurtsounds[0], last);
    pc->Damage(std::nanf(""));
    EXPECT_FLOAT_EQ(pc->hitpoints, before - 5);
}

// -800 shows the single wrap: adding 360 gives -440, which is still out of range and is clamped to
// -360. The cases with limits of 70 need no wrap. Each class has its own ClampAngle, so both are
// checked.
TEST(AltLook, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    } const cases[] = {{-370, -360, 360, -10}, {370, -360, 360, 10}, {-800, -360, 360, -360},
                       {80, -70, 70, 70},      {-75, -70, 70, -70},  {30, -70, 70, 30}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(playerrotate::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
        EXPECT_FLOAT_EQ(camerarotate::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
}

TEST_F(AltBodyTest, WithoutAKickbackLimitTheLookFollowsTheInputAndTheAimSensitivity) {
    build({});
    pitch->offsetY = 5;
    // playerrotate flips the sign of offsetX at random; at zero the flip changes nothing, so the
    // yaw follows the input closely enough for a tolerance of 1e-4.
    yaw->offsetX = 0;
    for (auto [aim, sens] : {std::pair{false, 6.0f}, {true, 2.0f}}) {
        input.each = [aim = aim](engine::Input& in) {
            in.setAxis(camerarotate::kLookAxis, 1);
            in.setAxis(playerrotate::kLookAxis, 0.5f);
            in.setButton(camerarotate::kAim, aim);
        };
        frames(1);
        const float p = pitch->rotationY, y = yaw->rotationX;
        frames(3);
        EXPECT_NEAR(pitch->rotationY - p, 3 * sens, 0.04f) << aim;
        // Half input over three frames: 1.5 * 6 = 9 degrees, or 1.5 * 2 = 3 when aiming.
        EXPECT_NEAR(yaw->rotationX - y, 1.5f * sens, 1e-4f) << aim;
        EXPECT_FLOAT_EQ(pitch->totalOffsetY, 0) << aim;
        EXPECT_FLOAT_EQ(pitch->offsetY, 0) << aim;
    }
    input.each = [](engine::Input& in) {
        in.setAxis(camerarotate::kLookAxis, 0);
        in.setAxis(playerrotate::kLookAxis, 0);
    };
    seconds(1);
    // 4 frames at 6 and 4 at 2 degrees up: the camera tilts back (negative x).
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 360 - 32, 0.5f);
}

TEST_F(AltBodyTest, ClimbsALadderWithTheWeaponAwayAndNotWhileCrouched) {
    for (bool crouched : {false, true}) {
        build(
            {0, 0, 0},
            [](engine::Scene& s) {
                floorBox(s, "Wall", {0, 5, 1.5f}, {4, 10, 1});  // its face at z = 1
            },
            [this](engine::Scene& s) {
                engine::GameObject& ladder = s.create("Ladder");
                ladder.transform().setPosition({0, 5, 0.5f});
                auto& volume = ladder.addComponent<LadderVolume>();
                volume.extents = {0.6f, 5, 0.5f};
                volume.climber = pc;
            });
        pc->crouching = crouched;
        seconds(1.7f);  // no jump before nextjump, which the first airborne frame pushed on
        hold(0, 1);
        // Climbing needs the body off the ground, hence the jump. A crouched body stands up with
        // that jump, but canclimb was computed before it and stays false in the air, so the jump
        // only brings it back to the floor.
        input.press(std::string(playercontroller::kJump));
        seconds(2);
        if (!crouched) {
            EXPECT_TRUE(pc->climbladder);
            EXPECT_GT(feet().y, 3);
            EXPECT_TRUE(selector->hideweapons);
            EXPECT_FALSE(gun->activeSelf());
            EXPECT_TRUE(yaw->climbing);
            EXPECT_NEAR(feet().x, 0, 0.1f);
        } else {
            EXPECT_LT(feet().y, 0.1f);
            EXPECT_FALSE(selector->hideweapons);
            EXPECT_TRUE(gun->activeSelf());
        }
    }
}

}  // namespace
}  // namespace game

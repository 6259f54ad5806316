// The slow bullet on its own: the kit's template fired down +Z at a soldier's body part, a
// wall, a car or an objective. Its table (detach distance and end delay for rifle and shotgun,
// the backed-off camera of mission 17, a wall behind the body, a wall or a car alone), one
// resolution per object however often it is met, the bounded flight of a bullet that meets
// nothing, a fly-in to the path's end for every shot, the rifle's own path and near-target
// flags, and the end giving either shooter back (the inventory, or the sniper rig's rifle:
// its scope, HUD, input and zoom).
#include "combat/bulletRotation.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/FPSInputController.h"
#include "combat/Gun.h"
#include "combat/Hit_Body.h"
#include "combat/InputControl.h"
#include "combat/PlayerWeapons.h"
#include "content/sniper/ActionCamKit.h"
#include "content/testing/GameTest.h"
#include "enemies/AIVehicle.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "missions/CameraCount.h"
#include "missions/SurvalanceCamera.h"

namespace game {
namespace {

using content::testing::GameTest;
using engine::GameObject;
using engine::Vec3;

class BulletTest : public GameTest {
protected:
    GameObject* bulletTemplate = nullptr;
    GameObject* soldier = nullptr;

    /// The scene: an eye at the origin with the kit, and whatever `extra` adds.
    void build(const std::function<void(engine::Scene&)>& extra) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            GameObject& eye = s.create("Eye");
            eye.addComponent<engine::Camera>();
            const content::sniper::ActionCam kit =
                content::sniper::addActionCam(s, eye, engine::PhysicsWorld::kDefaultRaycastLayers);
            bulletTemplate = kit.bulletslow;
            if (extra) extra(s);
        }));
    }
    static GameObject& box(engine::Scene& s, const char* name, float z, float thick = 0.3f) {
        GameObject& g = s.create(name);
        g.transform().setPosition({0, 0, z});
        g.transform().setLocalScale({2, 2, thick});
        g.addComponent<engine::BoxCollider>();
        return g;
    }
    /// A soldier root at `z` with two body parts one behind the other on the line.
    void addSoldier(engine::Scene& s, float z) {
        soldier = &s.create("Soldier");
        soldier->transform().setPosition({0, 0, z});
        for (float dz : {0.f, 0.25f}) {
            GameObject& part = box(s, dz == 0 ? "Chest" : "Back", z + dz, 0.2f);
            part.setParent(soldier);
            part.addComponent<Hit_Body>().RootObject = soldier;
        }
    }
    bulletRotation& fire() {
        GameObject& b = engine.instantiate(*bulletTemplate, {0, 0, 0}, engine::Quat::identity());
        auto& bullet = *b.getComponent<bulletRotation>();
        bullet.Target = soldier;
        return bullet;
    }
    int bloodLeft() {
        int n = 0;
        for (auto* r : engine.findObjectsOfType<engine::MeshRenderer>())
            n += r->gameObject().name() == "Drop";
        return n;
    }
};

struct FlightCase {
    const char* name;
    bool shotgun;
    int mission;
    bool soldier, wall;
    float detachAt;  ///< m from the target; 0: never detaches
    float endDelay;  ///< s of game time from the first hit to the end
    bool backedOff;
    bool car = false;  ///< the wall is a traffic car
};

class BulletFlight : public BulletTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(BulletFlight, DetachesAndEndsByItsTable) {
    const FlightCase c = GetParam();
    engine.prefs().setInt("LevelSelected", c.mission);
    build([&](engine::Scene& s) {
        if (c.soldier) addSoldier(s, 10);
        if (c.wall) {
            GameObject& wall = box(s, "Wall", c.soldier ? 12 : 10);
            if (c.car) wall.addComponent<AIVehicle>();
        }
    });
    bulletRotation& bullet = fire();
    bullet.Shootgun = c.shotgun;
    engine::Ref<bulletRotation> live = &bullet;
    float detachedAt = 0, hitAt = -1;
    Vec3 camAt, bulletAt;
    const bool ended = until(
        [&] {
            if (!live) return true;
            if (live->UnChildBulletCamera || detachedAt > 0) {
            } else {
                detachedAt =
                    (live->transform().position() - soldier->transform().position()).length();
                camAt = live->Cam->transform().position();
                bulletAt = live->transform().position();
            }
            if (hitAt < 0 && (live->EnemyHit || !live->HitOnce)) hitAt = engine.time().time();
            return false;
        },
        10);
    ASSERT_TRUE(ended);
    if (hitAt < 0) {
        // Ended in the frame of its hit: the end's delayed call ran in that frame.
        EXPECT_EQ(c.endDelay, 0);
        EXPECT_LT(engine.time().time(), 2) << "it met something, long before its flight's end";
        hitAt = engine.time().time();
    }
    const float frame = frameTime;
    if (c.detachAt > 0) {
        EXPECT_LE(detachedAt, c.detachAt);
        EXPECT_GT(detachedAt, c.detachAt - 1);
        EXPECT_EQ(camAt.z < bulletAt.z - bulletRotation::kBackOff, c.backedOff);
    } else {
        EXPECT_EQ(detachedAt, 0);
    }
    EXPECT_NEAR(engine.time().time() - hitAt, c.endDelay, 1.5f * frame);
    EXPECT_EQ(engine.time().timeScale(), 1);
    EXPECT_FALSE(bulletRotation::insctance);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BulletFlight,
    ::testing::Values(FlightCase{"Rifle", false, 0, true, false, 5, 0.3f, false},
                      FlightCase{"Shotgun", true, 0, true, false, 2, 0.1f, false},
                      FlightCase{"ShotgunInMission17", true, 17, true, false, 2, 0.1f, false},
                      FlightCase{"Mission17", false, 17, true, false, 5, 0.3f, true},
                      FlightCase{"WallBehindTheBody", false, 0, true, true, 5, 0.3f, false},
                      FlightCase{"WallAlone", false, 0, false, true, 0, 0, false},
                      FlightCase{"CarAlone", false, 0, false, true, 0, 0.3f, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Ray first, then the triggers of the body's parts as the bullet passes through them.
TEST_F(BulletTest, ASoldierIsHitOnceHoweverOftenTheBulletMeetsIt) {
    build([&](engine::Scene& s) { addSoldier(s, 6); });
    engine::Ref<bulletRotation> live = &fire();
    ASSERT_TRUE(until([&] { return !live; }, 10));
    EXPECT_EQ(bloodLeft(), 1);
}

// A surveillance camera stays where it is when hit: its trigger follows the ray.
TEST_F(BulletTest, AnObjectiveIsCountedOnceHoweverOftenTheBulletMeetsIt) {
    GameObject* camera = nullptr;
    build([&](engine::Scene& s) {
        GameObject& counter = s.create("Cameras");
        counter.addComponent<CameraCount>();  // counts its children
        camera = &box(s, "Camera", 6);
        camera->setParent(&counter);
        camera->addComponent<SurvalanceCamera>();
        box(s, "Spare Camera", 30).setParent(&counter);
    });
    bulletRotation& bullet = fire();
    bullet.Target = camera;
    engine::Ref<bulletRotation> live = &bullet;
    ASSERT_TRUE(until([&] { return !live; }, 10));
    EXPECT_EQ(CameraCount::Instance->Counter, 1);
}

TEST_F(BulletTest, ABulletThatMeetsNothingEndsTheShotAndGivesTheGameBack) {
    InputControl* input = nullptr;
    engine::CanvasGroup* hud = nullptr;
    PlayerWeapons* inv = nullptr;
    build([&](engine::Scene& s) {
        inv = &s.create("Weapons").addComponent<PlayerWeapons>();
        input = &s.create("Controls").addComponent<InputControl>();
        hud = &s.create("HUD").addComponent<engine::CanvasGroup>();
        inv->inputControl = input;
        inv->gameplayGUI = hud;
    });
    frames(2);
    inv->ActiveSlowMotion();
    input->setEnabled(false);
    hud->alpha = 0;
    bulletRotation& bullet = fire();
    bullet.maxFlightTime = 0.5f;
    engine::Ref<bulletRotation> live = &bullet;
    ASSERT_TRUE(until([&] { return !live; }, 20)) << "the flight is bounded";
    frames(1);
    EXPECT_EQ(engine.time().timeScale(), 1);
    EXPECT_FALSE(inv->ActionSlowMotion);
    EXPECT_TRUE(input->enabled());
    EXPECT_EQ(hud->alpha, 1);
}

TEST_F(BulletTest, EveryShotFliesItsFlyInToTheEnd) {
    PlayerWeapons* inv = nullptr;
    build([&](engine::Scene& s) { inv = &s.create("Weapons").addComponent<PlayerWeapons>(); });
    frames(2);
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        inv->ActiveSlowMotion();
        bulletRotation& bullet = fire();
        EXPECT_TRUE(until([&] { return inv->CurvyPathEnd; }, 20));
        bullet.DisableActionCam();
        frames(1);
        EXPECT_FALSE(inv->CurvyPathEnd);
    }
}

TEST_F(BulletTest, TheEndGivesTheSniperRigBackItsScopeHudInputAndZoom) {
    Gun* gun = nullptr;
    FPSInputController* input = nullptr;
    engine::AudioListener* ears = nullptr;
    engine::CanvasGroup* hud = nullptr;
    engine::Image* pain = nullptr;
    GameObject *model = nullptr, *slider = nullptr, *hidden = nullptr;
    build([&](engine::Scene& s) {
        GameObject& rig = s.create("Sniper Rig");
        input = &rig.addComponent<FPSInputController>();
        // A camera before the scope in the rig: the scope is the rifle's own.
        s.create("Other View", &rig).addComponent<engine::Camera>();
        GameObject& scope = s.create("Scope", &rig);
        ears = &scope.addComponent<engine::AudioListener>();
        gun = &s.create("Rifle", &rig).addComponent<Gun>();
        gun->NormalCamera = &scope.addComponent<engine::Camera>();
        gun->inputControl = input;
        hud = &s.create("HUD").addComponent<engine::CanvasGroup>();
        gun->gameplayGUI = hud;
        GameObject& fade = s.create("Pain Fade");
        pain = &fade.addComponent<engine::Image>();
        gun->ActionCam_painFadeComponenet = &fade;
        model = gun->Model_ActionCam = &s.create("Action Model");
        slider = gun->ZOOMSlider = &s.create("Zoom Slider");
        hidden = &s.create("Hidden While Zooming");
        gun->DisableObjsInZooming = {hidden};
    });
    // As the rifle's staging leaves things.
    gun->ActiveSlowMotion();
    gun->Zooming = true;
    input->setEnabled(false);
    hud->alpha = 0;
    pain->setEnabled(false);
    model->setActive(true);
    slider->setActive(true);
    hidden->setActive(false);
    bulletRotation& bullet = fire();
    gun->NormalCamera->gameObject().setActive(false);
    EXPECT_FALSE(ears->enabled()) << "the bullet's camera hears";
    bulletRotation::SniperTarget = soldier;
    gun->CurvyPathEnd = gun->CloseToHitTarget = true;
    bullet.DisableActionCam();
    frames(1);
    EXPECT_FALSE(gun->ActionSlowMotion);
    EXPECT_FALSE(gun->CurvyPathEnd);
    EXPECT_TRUE(ears->enabled());
    EXPECT_TRUE(gun->NormalCamera->gameObject().activeSelf());
    EXPECT_TRUE(input->enabled());
    EXPECT_EQ(hud->alpha, 1);
    EXPECT_TRUE(pain->enabled());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(gun->Zooming);
    EXPECT_FALSE(slider->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_FALSE(bulletRotation::insctance);
    EXPECT_FALSE(bulletRotation::SniperTarget);
    EXPECT_EQ(engine.time().timeScale(), 1);
    EXPECT_NEAR(engine.time().fixedDeltaTime(), bulletRotation::kFixedStep, 1e-6f);
}

TEST_F(BulletTest, TheRiflesFlyInEndAndDetachAreTheRiflesOwn) {
    Gun* gun = nullptr;
    PlayerWeapons* inv = nullptr;
    build([&](engine::Scene& s) {
        addSoldier(s, 30);
        GameObject& scope = s.create("Scope");
        gun = &s.create("Rifle", &scope).addComponent<Gun>();
        gun->NormalCamera = &scope.addComponent<engine::Camera>();
        inv = &s.create("Weapons").addComponent<PlayerWeapons>();
        inv->setEnabled(false);
    });
    gun->ActiveSlowMotion();
    bulletRotation::SniperTarget = soldier;
    bulletRotation& bullet = fire();
    bullet.Target = nullptr;  // the rifle's shot has it from SniperTarget at the path's end
    ASSERT_TRUE(until([&] { return gun->CurvyPathEnd; }, 20)) << "the fly-in tells the rifle";
    frames(1);
    EXPECT_EQ(bullet.Target.get(), soldier);
    EXPECT_EQ(bullet.bulletRotationSpeed, bulletRotation::kFastSpin);
    ASSERT_TRUE(until([&] { return gun->CloseToHitTarget; }, 20)) << "detached near it";
    EXPECT_FALSE(bullet.UnChildBulletCamera);
    EXPECT_FALSE(inv->CurvyPathEnd || inv->CloseToHitTarget) << "the inventory is left alone";
}

}  // namespace
}  // namespace game

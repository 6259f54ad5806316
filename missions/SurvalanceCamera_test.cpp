// The surveillance camera and its cone: an unarmed or repeated alarm does nothing, the first
// releases the alarm spawners within 35 units and alerts the soldiers, the alarm's end keeps
// a camera that still sees the player armed, its destruction counts once; the cone as a table.
#include "missions/SurvalanceCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "enemies/EnemyAI.h"
#include "enemies/Turret.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "missions/CameraCount.h"
#include "missions/DevicesTestWorld.h"
#include "missions/FieldOfView.h"
#include "missions/InstantiateEnemies.h"

namespace game {
namespace {

// The cone filters by layer bits, so the player's layer number becomes a mask with that single bit
// set.
constexpr uint32_t kPlayerMask = 1u << soldier::kPlayerLayer;

// Common scene for the camera and cone tests. The pointers are not owned: build() fills them while
// the scene loads, so a test sets `feet` first, calls build() next and reads them only afterwards.
// A second build() in the same test points them at the new scene's objects.
class CameraTest : public testing::DevicesTest {
protected:
    SurvalanceCamera* cam = nullptr;
    FieldOfView* cone = nullptr;
    engine::AudioSource* siren = nullptr;
    engine::GameObject *green = nullptr, *red = nullptr, *wreck = nullptr;
    InstantiateEnemies *near = nullptr, *far = nullptr;
    CameraCount* counter = nullptr;

    /// A camera at `p` facing +Z under a camera counter, with alarm spawners 34 and 36 units
    /// off; the player 60 units behind it unless `feet` was moved.
    void build(engine::Vec3 p, Builder more = {}) {
        // `p` and `more` are captured by copy, so the loader does not depend on build()'s own
        // parameters.
        loadWith([&, p, more](engine::Scene& s) {
            engine::GameObject& cams = s.create("Cameras");
            counter = &cams.addComponent<CameraCount>();
            engine::GameObject& g = at(s, "SecurityCam", p, &cams);
            // Created before the other children, because the destruction test takes child 0 to be
            // the body.
            s.create("Body", &g);
            cam = &g.addComponent<SurvalanceCamera>();
            cone = &g.addComponent<FieldOfView>();
            // Reach 20 and opening 60, which is 30 degrees to either side: a player 10 units ahead
            // is seen, one 60 units behind is not.
            cone->viewRadius = 20;
            cone->viewAngle = 60;
            cone->targetMask = kPlayerMask;
            engine::GameObject& light = s.create("Light", &g);
            light.addComponent<engine::MeshRenderer>();
            cam->LightObj = &light;
            green = &s.create("GreenLight", &g);
            red = &s.create("RedLight", &g);
            // Starts off, so that a red light found on can only come from the alarm.
            red->setActive(false);
            engine::GameObject& alarm = s.create("AlarmSound", &g);
            siren = &alarm.addComponent<engine::AudioSource>();
            siren->playOnAwake = false;
            cam->AlarmSound = siren;
            cam->GreenLight = green;
            cam->RedLight = red;
            wreck = &at(s, "CameraWreck", p, &g);
            wreck->setActive(false);
            cam->DestroyedModel = wreck;
            // 34 and 36 lie just inside and just outside kSpawnerReach (35). Both spawners share
            // the camera's height, so these are the full distances and not only the horizontal
            // ones.
            near = &spawner(s, "AlarmSpawner", p + engine::Vec3{34, 0, 0});
            far = &spawner(s, "FarAlarmSpawner", p + engine::Vec3{-36, 0, 0});
            // Runs last, when the camera is already wired, so a test can add soldiers or turrets
            // to the same load.
            if (more) more(s);
        });
    }
    // The collider's radius of 0.2 cannot blur the boundary: the near spawner spans 33.8 to 34.2
    // units and the far one 35.8 to 36.2, each wholly on its side of 35.
    static InstantiateEnemies& spawner(engine::Scene& s, const char* name, engine::Vec3 p) {
        engine::GameObject& g = at(s, name, p);
        g.addComponent<engine::SphereCollider>().setRadius(0.2f);
        return g.addComponent<InstantiateEnemies>();  // no soldiers: only its flag is watched
    }
};

TEST_F(CameraTest, AnUnarmedCameraRaisesNoAlarm) {
    feet = {0, 0, -60};
    build({0, 2, 0});
    // EnableAlarm() is left out on purpose, so the arming flag alone holds the alarm back.
    cam->Alert();
    EXPECT_FALSE(cam->lightRed());
    EXPECT_FALSE(red->activeSelf());
    EXPECT_FALSE(near->InstantiateEnemy);
}

TEST_F(CameraTest, TheFirstAlarmReleasesTheSpawnersWithin35AndAlertsTheSoldiersOnce) {
    feet = {0, 0, -60};
    CharacterStats *enemy = nullptr, *own = nullptr;
    build({0, 2, 0}, [&](engine::Scene& s) {
        enemy = &soldier(s, {10, 0, 10});
        enemy->team = 1;
        // Both soldiers start unalerted, otherwise the checks below could not tell an alarm from
        // the initial state.
        enemy->alert = false;
        own = &soldier(s, {-10, 0, 10});
        own->team = 0;
        own->alert = false;
    });
    cam->EnableAlarm();
    cam->Alert();
    EXPECT_TRUE(cam->lightRed());
    EXPECT_TRUE(siren->gameObject().activeSelf());
    EXPECT_TRUE(red->activeSelf());
    EXPECT_FALSE(green->activeSelf());
    EXPECT_TRUE(near->InstantiateEnemy) << "34 units";
    EXPECT_FALSE(far->InstantiateEnemy) << "36 units";
    // A soldier without its AI is not one the alarm can send; both stay as they were.
    EXPECT_FALSE(enemy->alert);
    EXPECT_FALSE(own->alert);

    // The flag is cleared by hand before the second alarm: a repeated release would set it again,
    // so finding it still clear proves that there was none.
    near->InstantiateEnemy = false;
    cam->Alert();
    EXPECT_FALSE(near->InstantiateEnemy) << "the spawners are released once";
}

TEST_F(CameraTest, AtTheAlarmsEndACameraThatStillSeesThePlayerStaysArmed) {
    // Each pass builds a fresh scene, since the first one uses up its camera's first alarm.
    for (bool sees : {true, false}) {
        SCOPED_TRACE(sees ? "sees" : "does not see");
        feet = {0, 0, sees ? 10.f : -60.f};
        build({0, 1.5f, 0});
        cam->EnableAlarm();
        cam->Alert();
        // Half a second beyond the 7 s of kAlarmTime, 7.5 s in all, so that the end of the alarm
        // has run by the time of the checks.
        seconds(SurvalanceCamera::kAlarmTime + 0.5f);
        EXPECT_TRUE(cam->AlarmTimeCompleted);
        EXPECT_EQ(cone->EnemySeesThePlayer, sees);
        EXPECT_EQ(cam->AlarmEnable, sees);
    }
}

TEST_F(CameraTest, DestroyedOnceItCountsOnceAndShowsItsWreck) {
    feet = {0, 0, -60};
    build({0, 2, 0});
    // Read after the load and compared as a difference, so the test does not depend on the number
    // the counter starts with.
    const int before = counter->Counter;
    cam->DestroyModel();
    // The repeated call must change nothing: a second count would give `before - 2`.
    cam->DestroyModel();
    EXPECT_EQ(counter->Counter, before - 1);
    EXPECT_TRUE(wreck->activeSelf());
    // activeSelf() reads only the wreck's own switch, so its release from the camera needs a check
    // of its own.
    EXPECT_EQ(wreck->parent(), nullptr);
    EXPECT_FALSE(cam->gameObject().child(0)->activeSelf());
    EXPECT_FALSE(cone->enabled());
}

// These soldiers come from the full templates and carry an EnemyAI, unlike the bare ones of the
// earlier test, so here the alarm can give them a target.
TEST_F(CameraTest, TheAlarmSendsTheOtherTeamsSoldiersAfterThePlayerAndTurretsToTheCamera) {
    feet = {0, 0, -60};
    CharacterStats *enemy = nullptr, *friendly = nullptr;
    Turret* gun = nullptr;
    build({0, 2, 0}, [&](engine::Scene& s) {
        using namespace content::soldiers;
        engine::GameObject& post = at(s, "Gun", {0, 0, 60});
        post.addComponent<engine::SphereCollider>().setRadius(0.5f);
        gun = &post.addComponent<Turret>();
        // From the camera at height 2 both soldiers are about 42.5 units away and the gun about
        // 60: beyond the 35 of the spawners but well within kAlertReach (150).
        enemy =
            placeSoldier(s, buildSoldierTemplate(s, Side::Enemy), "Enemy", {30, 0, 30}, {0, 0, 0})
                .getComponent<CharacterStats>();
        friendly = placeSoldier(s, buildSoldierTemplate(s, Side::Friendly), "Friend", {-30, 0, 30},
                                {0, 0, 0})
                       .getComponent<CharacterStats>();
    });
    // Cleared after the load, so that nothing from the soldiers' start can pass for the alarm's
    // work.
    enemy->alert = friendly->alert = false;
    cam->EnableAlarm();
    cam->Alert();
    EXPECT_TRUE(enemy->alert);
    EXPECT_EQ(enemy->alertLevel, SurvalanceCamera::kFullAlert);
    // The player stands 60 units behind the camera, outside its cone, so the target comes from the
    // alarm and not from sight.
    EXPECT_EQ(enemy->getComponent<EnemyAI>()->target.get(),
              player().getComponent<CharacterStats>());
    EXPECT_FALSE(friendly->alert) << "team 0";
    EXPECT_EQ(gun->target.get(), &cam->gameObject()) << "a turret turns to the camera";
}

// --- The cone -----------------------------------------------------------------------------

struct ConeCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    engine::Vec3 offset;  ///< of the player from the camera, which faces +Z
    float radius, angle;
    bool seen;
};

// Takes build() and the cone from CameraTest and adds the table row as its parameter.
class ConeTest : public CameraTest, public ::testing::WithParamInterface<ConeCase> {};

TEST_P(ConeTest, ThePlayerIsSeenWithinTheReachAndHalfTheOpening) {
    const ConeCase& c = GetParam();
    build({0, 60, 0});
    cone->viewRadius = c.radius;
    cone->viewAngle = c.angle;
    // The camera is moved, not the player: with the camera at the player's position minus the
    // offset, the player stands exactly at that offset from it.
    cam->transform().setPosition(position() - c.offset);
    // Called directly, so the result belongs to this placement and no frame has to pass first.
    cone->FindVisibleTargets();
    EXPECT_EQ(cone->EnemySeesThePlayer, c.seen);
}

// The diagonal offset is 10 units long at 45 degrees: outside half of 60 (30) but inside half of
// 100 (50). The offset behind is about 174 degrees from straight ahead, still under half of 359
// (179.5). A NaN reach or a negative opening must see nothing, even with the player straight
// ahead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConeTest,
    ::testing::Values(ConeCase{"ahead", {0, 0, 10}, 20, 60, true},
                      ConeCase{"beyond_reach", {0, 0, 25}, 20, 60, false},
                      ConeCase{"outside_the_opening", {7.07f, 0, 7.07f}, 20, 60, false},
                      ConeCase{"inside_a_wide_opening", {7.07f, 0, 7.07f}, 20, 100, true},
                      ConeCase{"behind_a_full_opening", {-1, 0, -10}, 20, 359, true},
                      ConeCase{"behind_narrow", {0, 0, -10}, 20, 60, false},
                      ConeCase{"nan_reach", {0, 0, 10}, NAN, 60, false},
                      ConeCase{"negative_opening", {0, 0, 10}, 20, -60, false}),
    [](const auto& info) { return std::string(info.param.name); });

// -370 gains one turn and gives -10, 400 loses one and gives 40, both already within their limits.
// 100 needs no turn and is cut to the upper limit 90.
TEST(SurvalanceCameraClamp, AnAngleIsBroughtInByOneTurnThenClamped) {
    EXPECT_FLOAT_EQ(SurvalanceCamera::ClampAngle(-370, -20, 20), -10);
    EXPECT_FLOAT_EQ(SurvalanceCamera::ClampAngle(400, -90, 90), 40);
    EXPECT_FLOAT_EQ(SurvalanceCamera::ClampAngle(100, -90, 90), 90);
}

}  // namespace
}  // namespace game

// The course's contract with the tutorial: twelve hints and fourteen texts in place, the dog
// taking part, the look component on the camera the last step enables, the ground level at
// the rig's standing height under the dog step's place and the enemy, and the start 10 m off.
#include "content/tutorial/TutorialCourse.h"

#include <gtest/gtest.h>

#include "combat/FPSPlayer.h"
#include "combat/SmoothMouseLook.h"
#include "content/testing/GameWorld.h"
#include "enemies/DogScript.h"
#include "engine/physics/PhysicsWorld.h"

namespace content::tutorial {
namespace {

using namespace engine;
using game::TutorialHandling;

struct Course : content::testing::GameWorld {
    Course() {
        engine.prefs().setInt("Dog", 1);
        EXPECT_TRUE(scene(buildTutorialCourse));
        frames(2);
    }
    TutorialHandling& tutorial() { return *TutorialHandling::Instance.get(); }
    /// The height of the ground straight under the feet point `at` (a ray from inside the
    /// player's capsule does not report it).
    float groundUnder(Vec3 at) {
        const auto hit = engine.system<PhysicsWorld>()->raycast(at + Vec3{0, 0.5f, 0}, {0, -1, 0});
        return hit ? hit->point.y : -1e9f;
    }
};

TEST(TutorialCourse, TheTutorialHasEveryHintTextAndItsDog) {
    Course c;
    // Known lines of others: the rig's action-camera table, the test's in-memory store.
    for (const Log::Line& l : c.engine.log().last(Log::kRingLines)) {
        if (l.text.find("action-camera model") != std::string::npos) continue;
        if (l.text.find("in memory only") != std::string::npos) continue;
        EXPECT_LT(l.level, Log::Level::Warning) << l.text;
    }
    TutorialHandling& t = c.tutorial();
    ASSERT_EQ(t.TutorialObjs.size(), size_t(TutorialHandling::kHints));
    for (size_t i = 0; i < t.TutorialObjs.size(); ++i)
        EXPECT_NE(t.TutorialObjs[i].get(), nullptr) << "hint " << i;
    EXPECT_EQ(t.TutorialObjs[7]->childCount() > 0, true) << "the second settings ring's light";
    EXPECT_GE(t.Text.size(), size_t(TutorialHandling::kSteps));
    EXPECT_TRUE(t.DogIsInGame);
    ASSERT_NE(game::DogScript::Instance.get(), nullptr);
    ASSERT_TRUE(t.FPSCam);
    EXPECT_NE(t.FPSCam->getComponent<game::SmoothMouseLook>(), nullptr);
    EXPECT_FALSE(t.ParentTutorialObj->activeSelf()) << "the briefing's end shows it";
    ASSERT_TRUE(t.EnemyForDogAttack);
    EXPECT_FALSE(t.EnemyForDogAttack->activeSelf());
}

TEST(TutorialCourse, TheDogStepsPlaceIsLevelGroundAtTheRigsStandingHeight) {
    Course c;
    const Vec3 place = TutorialHandling::kDogStepPlace;
    const Vec3 player = game::FPSPlayer::Instance->transform().position();
    EXPECT_NEAR(Vec3::distance(player, place), 10, 0.05f) << "the start is 10 m off";
    EXPECT_NEAR(player.y, place.y, 0.05f) << "the rig stands at the place's height";
    for (const Vec3& at : {kPlaceFeet, kStartFeet, kEnemyAt})
        EXPECT_NEAR(c.groundUnder(at), kPlaceFeet.y, 0.01f);
    EXPECT_NEAR(c.groundUnder(kPlaceFeet + Vec3{6, 0, 6}), kPlaceFeet.y, 0.01f)
        << "level around it";
}

}  // namespace
}  // namespace content::tutorial

// The briefing camera's poses: the first group's in turn at 0, 2.3 and 3.3 s, a later line's
// first pose at once (dropping what of the first group is pending), missing poses skipped.
#include "missions/CameraPositioningAccordingToDialogue.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

class BriefingCameraTest : public content::testing::GameTest {
protected:
    CameraPositioningAccordingToDialogue* poses = nullptr;
    engine::GameObject* camera = nullptr;

    /// Group g's pose i stands at x = 10 g + i.
    void build(std::vector<int> posesPerGroup) {
        frameTime = 0.05f;
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            camera = &s.create("BriefingCamera");
            camera->setActive(false);
            poses = &s.create("Poses").addComponent<CameraPositioningAccordingToDialogue>();
            poses->CameraObj = camera;
            for (size_t g = 0; g < posesPerGroup.size(); ++g) {
                engine::GameObject& group =
                    s.create("DialoguePositions_" + std::to_string(g), &poses->gameObject());
                for (int i = 0; i < posesPerGroup[g]; ++i)
                    s.create("Pose_" + std::to_string(i), &group)
                        .transform()
                        .setPosition({10.0f * float(g) + float(i), 0, 0});
                poses->DialoguePositions.emplace_back(&group);
            }
        }));
    }
    float x() const { return camera->transform().position().x; }
};

TEST_F(BriefingCameraTest, TheFirstGroupsPosesFollowAt0And2Point3And3Point3Seconds) {
    build({3, 1});
    frames(1);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(poses->counter, 1);
    EXPECT_EQ(x(), 0);
    seconds(2.2f);
    EXPECT_EQ(x(), 0);
    seconds(0.15f);
    EXPECT_EQ(x(), 1);
    seconds(0.9f);
    EXPECT_EQ(x(), 1);
    seconds(0.15f);
    EXPECT_EQ(x(), 2);
}

TEST_F(BriefingCameraTest, ALaterLineTakesItsGroupAndDropsThePendingFirstPoses) {
    build({3, 1});
    frames(1);
    poses->NextPosition();
    EXPECT_EQ(x(), 10);
    EXPECT_EQ(poses->counter, 2);
    seconds(4);
    EXPECT_EQ(x(), 10);
}

TEST_F(BriefingCameraTest, MissingGroupsAndPosesAreSkipped) {
    build({1, 0});
    frames(1);
    poses->NextPosition();  // group 1 has no pose
    poses->NextPosition();  // no group 2
    EXPECT_EQ(x(), 0);
    EXPECT_EQ(poses->counter, 3);
}

}  // namespace
}  // namespace game

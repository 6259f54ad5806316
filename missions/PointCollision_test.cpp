// The waypoint chain: each point reached shows the next with the panel's next-step line, the
// last ends the mission 2 s later with time stopped, a single-child chain ends at once, a bomb
// point shows its bomb 1.8 s later, a shot objective shows its follow-up once, the hostages
// are freed ("girl" lifted) and complete only with two siblings in the panel list.
#include "missions/PointCollision.h"

#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "missions/DevicesTestWorld.h"
#include "missions/MissionNames.h"
#include "missions/PointsCollection.h"

namespace game {
namespace {

// Drives waypoint chains by calling the points' methods directly and checks the class-wide index,
// the current point, the panel and the time scale. build loads a scene with a panel entry and a
// chain, fills points and lets a test add its own objects; obj and shown read the results. Delays
// are checked by letting seconds pass to just before and just after the expected moment.
// PointsCollection's awake and start reset the index on loading, so each build begins at 0.
class ChainTest : public testing::DevicesTest {
protected:
    std::vector<PointCollision*> points;
    engine::GameObject* entry = nullptr;
    engine::GameObject* panel = nullptr;

    /// A chain of `n` points, each under its own leg (or all under one when `oneLeg`), the
    /// first active; every point's entry is `entry`, in a panel list of `siblings` entries.
    void build(int n, bool oneLeg = false, int siblings = 2, Builder more = {}) {
        feet = {0, 0, -60};
        loadWith([=, this](engine::Scene& s) {
            entry = &panelEntry(s);
            panel = entry->parent()->parent();
            // The count includes the entry itself, so siblings = 2 adds one more and gives the
            // list the two children that freeHostages looks for.
            for (int i = 1; i < siblings; ++i)
                s.create("Entry_" + std::to_string(i), entry->parent());
            engine::GameObject& chainObj = s.create("Chain");
            auto& chain = chainObj.addComponent<PointsCollection>();
            engine::GameObject* leg = nullptr;
            for (int i = 0; i < n; ++i) {
                // Each leg is a direct child of the chain object, which is what MainFunctionality
                // counts: three points give three children, or just one with oneLeg.
                if (!leg || !oneLeg) leg = &s.create("Leg_" + std::to_string(i + 1), &chainObj);
                engine::GameObject& p = s.create("Point_" + std::to_string(i + 1), leg);
                auto& point = p.addComponent<PointCollision>();
                point.Objective_Which_Is_Completed = entry;
                points.push_back(&point);
                chain.Points.emplace_back(&p);
                p.setActive(i == 0);
            }
            // Runs after the points exist, so a test's builder can already use points[0] and
            // entry.
            if (more) more(s);
        });
    }
    engine::GameObject& obj(int i) { return points[size_t(i)]->gameObject(); }
    bool shown(size_t child) { return entry->child(child)->activeSelf(); }
};

TEST_F(ChainTest, EachPointShowsTheNextAndTheLastEndsTheMissionTwoSecondsLater) {
    build(3);
    // Written by PointsCollection::awake, so loading the scene is enough.
    EXPECT_EQ(engine.prefs().getString(pref::kRestartLevelName), kTestScene);
    EXPECT_EQ(PointsCollection::Object.get(), &obj(0));
    points[0]->MainFunctionality(nullptr);
    EXPECT_EQ(int(PointsCollection::Index), 1);
    EXPECT_FALSE(obj(0).activeSelf());
    EXPECT_TRUE(obj(1).activeSelf());
    EXPECT_EQ(PointsCollection::Object.get(), &obj(1));
    EXPECT_TRUE(panel->activeSelf() && shown(PointCollision::kNextStep));
    seconds(1.2f);
    EXPECT_FALSE(panel->activeSelf()) << "the step's line shows for 1 s";

    points[1]->MainFunctionality(nullptr);
    // The second point raises the index to 2 and shows the third; the third raises it to 3, equal
    // to the number of points, and so ends the chain.
    points[2]->MainFunctionality(nullptr);
    EXPECT_TRUE(panel->activeSelf() && shown(PointCollision::kCompleted));
    EXPECT_TRUE(PointsCollection::Brake);
    seconds(1.8f);
    EXPECT_GT(engine.time().timeScale(), 0);
    // 1.8 s and 0.4 s make 2.2 s, so the two checks lie on either side of kCompleteDelay (2).
    seconds(0.4f);
    EXPECT_EQ(engine.time().timeScale(), 0) << "the mission ends 2 s after the last point";
}

TEST_F(ChainTest, AChainWithASingleChildEndsAtTheFirstPoint) {
    build(3, true);
    // The index becomes 1, still below 3, so it is the single child of the chain object that ends
    // the chain here.
    points[0]->MainFunctionality(nullptr);
    EXPECT_FALSE(obj(1).activeSelf());
    EXPECT_TRUE(shown(PointCollision::kCompleted));
    EXPECT_TRUE(PointsCollection::Brake);
}

TEST_F(ChainTest, APointWithABombShowsItAndTheBlastButtonLaterAndNoNextPoint) {
    engine::GameObject* bomb = nullptr;
    build(3, false, 2, [&](engine::Scene& s) {
        bomb = &s.create("TimeBomb", &points[0]->gameObject());
        bomb->setActive(false);
        points[0]->Bomb = bomb;
    });
    // Switched off beforehand, so that finding it on later shows that ActiveBomb did it.
    hudController().BombBlastButtonObj->setActive(false);
    points[0]->MainFunctionality(nullptr);
    EXPECT_FALSE(obj(1).activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    seconds(1.6f);
    EXPECT_FALSE(bomb->activeSelf());
    // 1.6 s lies before kBombDelay (1.8) and 2.0 s after it.
    seconds(0.4f);
    EXPECT_TRUE(bomb->activeInHierarchy()) << "detached from the point, which went off";
    EXPECT_TRUE(hudController().BombBlastButtonObj->activeSelf());
    // The next point is remembered although it is still off; showing it is left to
    // NextObjAfterTimeBomb.
    EXPECT_EQ(PointCollision::NextObj.get(), &obj(1));
}

TEST_F(ChainTest, AShotObjectiveHitTwiceCountsTwiceButShowsItsFollowUpOnce) {
    PointCollision* target = nullptr;
    engine::GameObject* follow = nullptr;
    build(3, false, 2, [&](engine::Scene& s) {
        engine::GameObject& sci = s.create("Scientist");
        target = &s.create("Objective Point", &sci).addComponent<PointCollision>();
        target->Objective_Which_Is_Completed = entry;
        follow = &s.create("Follow");
        auto& chain = follow->addComponent<PointsCollection>();
        for (const char* name : {"F0", "F1", "F2"}) {
            engine::GameObject& p = s.create(name, follow);
            p.setActive(false);
            chain.Points.emplace_back(&p);
        }
        target->ForKillingMajor_RefofParent = follow;
    });
    target->BulletHitObjective();
    target->BulletHitObjective();
    EXPECT_EQ(int(PointsCollection::Index), 2);
    // The first hit makes the index 1 and shows F1. The second makes it 2, but F2 stays off
    // because the follow-up was already used.
    EXPECT_TRUE(follow->child(1)->activeSelf());
    EXPECT_FALSE(follow->child(2)->activeSelf());
    // Unlike a point that was reached, a shot objective is not switched off.
    EXPECT_TRUE(target->gameObject().activeSelf());
    EXPECT_TRUE(shown(PointCollision::kCompleted));
}

TEST_F(ChainTest, TheHostagesAreFreedAndCompleteOnlyWithTwoEntriesInThePanelList) {
    for (int siblings : {2, 3}) {
        SCOPED_TRACE(siblings);
        // build appends to points, so without this the second pass would still find the first
        // scene's point at index 0.
        points.clear();
        engine::GameObject *girl = nullptr, *boy = nullptr;
        build(1, false, siblings, [&](engine::Scene& s) {
            engine::GameObject& group = s.create("Hostages");
            group.transform().setPosition({0, 2, 5});
            girl = &at(s, PointCollision::kGirl, {1, 2, 5}, &group);
            boy = &at(s, "boy", {-1, 2, 5}, &group);
            // The first entry has to be set for the hostage branch to be taken; the unset one in
            // the middle must not keep the boy from being handled.
            points[0]->Hostage = {girl, nullptr, boy};
        });
        // One point only, so the index becomes 1, not below the count of 1, and the hostages'
        // branch follows.
        points[0]->MainFunctionality(nullptr);
        EXPECT_EQ(girl->parent(), nullptr);
        EXPECT_FLOAT_EQ(girl->transform().position().y, PointCollision::kGirlHeight);
        EXPECT_FLOAT_EQ(boy->transform().position().y, 2);
        EXPECT_TRUE(shown(PointCollision::kNextStep));
        seconds(2.2f);
        EXPECT_EQ(engine.time().timeScale() == 0, siblings == 2);
        // The pass with two entries stops time, and the next one needs it running for its delays.
        engine.time().setTimeScale(1);
    }
}

TEST_F(ChainTest, APointOutsideAChainOnlyCountsAndStaysActive) {
    PointCollision* loose = nullptr;
    build(2, false, 2,
          [&](engine::Scene& s) { loose = &s.create("Loose").addComponent<PointCollision>(); });
    // The loose point has no parent and thus no chain, so the call returns right after raising the
    // index, before anything is shown or switched off.
    loose->MainFunctionality(nullptr);
    EXPECT_EQ(int(PointsCollection::Index), 1);
    EXPECT_TRUE(loose->gameObject().activeSelf());
    EXPECT_FALSE(obj(1).activeSelf());
}

}  // namespace
}  // namespace game

// The path cars and their spawner: steering at the next node (none when it sits on the car),
// the looped node order, the top speed and the torque reset, and the spawner's alternation.
#include "enemies/CarEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/machines/Car.h"
#include "content/testing/GameTest.h"
#include "enemies/CarPath.h"
#include "enemies/CreateVehicle.h"
#include "engine/core/Scene.h"
#include "engine/physics/WheelCollider.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Each case pairs a node in the car's frame with the angle for a 45 degree limit: the sideways
// offset over the distance, times the limit. {-3, 0, 4} is 5 m away and gives -3 / 5 * 45 = -27. A
// node straight behind has no sideways offset and gives 0.
TEST(CarEngineSteer, TurnsByTheNodesSideOverItsDistance) {
    struct Case {
        Vec3 local;
        float angle;
    } const cases[] = {
        {{0, 0, 10}, 0}, {{10, 0, 0}, 45}, {{-3, 0, 4}, -27}, {{0, 0, -5}, 0}, {{0, 0, 0}, 0}};
    for (const Case& c : cases) {
        const float a = CarEngine::steerAngle(c.local, 45);
        // The node on the car has distance 0, and a plain 0 / 0 would be NaN; this check names
        // that failure apart from a wrong angle.
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, c.angle, 1e-4f) << c.local.x << " " << c.local.z;
    }
}

class PathCarTest : public content::testing::GameTest {
protected:
    // Both pointers are set in build's scene callback and stay null until a test has called it.
    GameObject* path = nullptr;
    CarEngine* car = nullptr;

    /// A car at the origin facing +Z on a path through `nodes`.
    void build(std::initializer_list<Vec3> nodes, float maxSpeed = 100) {
        engine.time().setFixedDeltaTime(kStep);
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            floorBox(s, "Floor", {0, -0.5f, 0}, {400, 1, 400});
            path = &s.create("Path");
            int i = 0;
            // The nodes become children of the path in list order, which is the order the loop
            // test expects the car to follow.
            for (const Vec3& n : nodes)
                s.create("P" + std::to_string(i++), path).transform().setPosition(n);
            const auto c = content::machines::buildCar(s, "Car", {0.6f, 0.1f, 0.1f, 1});
            car = &content::machines::addPathDriver(c, maxSpeed);
            // The path is set inside the scene callback, before a frame has run, so the car has it
            // from its first step.
            car->path = path;
        }));
    }
};

TEST_F(PathCarTest, ACarOnAOneNodePathSteersAtItForEver) {
    build({{0, 0, 0}});  // the node on the car: reached every step, and no steering from it
    seconds(1);
    EXPECT_EQ(car->nodes.size(), 1u);
    // With a single node the next index wraps straight back to 0.
    EXPECT_EQ(car->currectNode, 0);
    EXPECT_FALSE(std::isnan(car->wheelFL->steerAngle));
    EXPECT_NEAR(car->wheelFL->steerAngle, 0, 1);
}

TEST_F(PathCarTest, DrivesItsLoopInOrderUnderItsTopSpeed) {
    build({{0, 0, 15}, {15, 0, 30}, {30, 0, 15}}, 20);
    // The field's default already equals kResetTorque, so without a different value here the wait
    // below would end at once and prove nothing about the reset.
    car->maxMotorTorque = 10;  // the reset at 3 s restores the drive
    EXPECT_TRUE(until([&] { return car->maxMotorTorque == CarEngine::kResetTorque; }, 4));
    EXPECT_NEAR(engine.time().time(), CarEngine::kTorqueResetDelay, 0.1f);
    float top = 0;
    // An entry stays -1 when its node change never comes, so a car that gets stuck fails the
    // checks below.
    int order[3] = {-1, -1, -1}, seen = 0;
    // Runs for at most 1800 frames; the test on `seen` ends the loop after three changes and also
    // keeps the index inside `order`.
    for (int f = 0; f < 30 * 60 && seen < 3; ++f) {
        const int before = car->currectNode;
        frames(1);
        top = std::max(top, car->currentSpeed);
        if (car->currectNode != before) order[seen++] = car->currectNode;
    }
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 0) << "wraps after the last node";
    EXPECT_GT(top, 15);
    // The limit only cuts the drive torque, so the car may coast a little over 20 km/h; the bound
    // leaves 4 km/h for that, while the one above proves that the car really drove.
    EXPECT_LT(top, 24) << "no drive at or above 20 km/h";
}

TEST_F(PathCarTest, ACarWithoutNodesStands) {
    // The path object exists but has no children, which is a different case from a car with no
    // path at all.
    build({});
    seconds(2);
    EXPECT_TRUE(car->nodes.empty());
    EXPECT_LT(std::fabs(car->transform().position().z), 0.05f);
    int lines = 0;
    for (const auto& l : engine.log().last(engine::Log::kRingLines))
        if (l.text.find("its path has no nodes") != std::string::npos) ++lines;
    // Two seconds hold many physics steps, so a single line shows that the message is not repeated
    // in each one.
    EXPECT_EQ(lines, 1);
}

class SpawnerTest : public content::testing::GameTest {
protected:
    CreateVehicle* spawner = nullptr;
    CarPath* paths[2] = {};

    void build(bool secondPath, bool withTemplate = true) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            for (int i = 0; i < 2; ++i) {
                GameObject& p = s.create("Path " + std::to_string(i + 1));
                paths[i] = &p.addComponent<CarPath>();
                // The start nodes lie at x = 10 for the first path and x = 20 for the second, so a
                // car's x tells which path it was put on.
                s.create("Start", &p).transform().setPosition({10.f * (i + 1), 0, 5});
                s.create("Next", &p).transform().setPosition({10.f * (i + 1), 0, 50});
            }
            GameObject& templ = s.createTemplate("Enemy Car");
            templ.addComponent<CarEngine>();
            auto& c = s.create("Spawner").addComponent<CreateVehicle>();
            if (withTemplate) c.Vehicle = &templ;
            c.InstantiateNode = paths[0];
            if (secondPath) c.InstantiateNode2 = paths[1];
            spawner = &c;
        }));
    }
    /// Serves three requests, one a frame; the paths the new cars drive (1 or 2).
    std::vector<int> threeCars() {
        // The first pass sets no request itself: three cars come out only because a new spawner
        // already has one pending. The later passes raise the flag again, since serving a request
        // clears it.
        std::vector<int> out;
        for (int i = 0; i < 3; ++i) {
            if (i > 0) spawner->createVehicles = true;
            frames(1);
        }
        for (CarEngine* e : engine.findObjectsOfType<CarEngine>()) {
            // Any path other than the first counts as 2, and the position check then confirms it:
            // a car on path 2 must stand at x = 20.
            const int n = e->path.get() == &paths[0]->gameObject() ? 1 : 2;
            EXPECT_NEAR(e->transform().position().x, 10.f * n, 1e-4f) << "at its path's start";
            out.push_back(n);
        }
        return out;
    }
};

TEST_F(SpawnerTest, RequestsAlternateBetweenThePaths) {
    build(true);
    // The instance is still unset here because no frame has run since the scene was built; the
    // frames in threeCars set it.
    EXPECT_EQ(CreateVehicle::Instance.get(), nullptr);
    EXPECT_EQ(threeCars(), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(CreateVehicle::Instance.get(), spawner);
    EXPECT_FALSE(spawner->createVehicles);
}

TEST_F(SpawnerTest, WithOnePathEveryCarTakesIt) {
    build(false);
    EXPECT_EQ(threeCars(), (std::vector<int>{1, 1, 1}));
}

TEST_F(SpawnerTest, WithoutATemplateRequestsAreDropped) {
    build(true, false);
    EXPECT_TRUE(threeCars().empty());
    // The flag is cleared even though no car was made, so the request does not stay pending.
    EXPECT_FALSE(spawner->createVehicles);
}

}  // namespace
}  // namespace game

#include "content/machines/TrafficYard.h"

#include <cmath>
#include <string>

#include "content/machines/Car.h"
#include "content/machines/RoadKit.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/YardKit.h"
#include "enemies/AIContoller.h"
#include "enemies/AIVehicle.h"
#include "enemies/RoadJunction.h"
#include "enemies/RoadNode.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"

namespace content::machines {

namespace {

using namespace engine;
using game::RoadJunction;
using game::RoadNode;

constexpr size_t kLoopNodes = std::size(kLoop);
constexpr float kLane = 4.5f;       ///< m right of the node line where a van starts
constexpr float kCrateLength = 16;  ///< m across the lane and far onto its verge

struct Graph {
    GameObject* loop[kLoopNodes] = {};  ///< [0] the junction
    GameObject* cross[std::size(kCross)] = {};
};

float yawOf(const Vec3& from, const Vec3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * mathf::kRad2Deg;
}

void strip(Scene& s, const Vec3& a, const Vec3& b, float extra) {
    const Vec3 d = b - a;
    road(s, "Road", (a + b) * 0.5f, {kRoadHalfWidth * 2, d.length() + extra}, yawOf(a, b));
}

RoadNode& roadNode(GameObject& g, std::string_view state = RoadNode::kNextPoint) {
    auto& n = g.addComponent<RoadNode>();
    n.widthDistance = kRoadHalfWidth;
    n.trafficMode = RoadNode::TrafficMode::Wait;  // passable both ways
    n.nodeState = std::string(state);
    return n;
}

/// The loop, its junction's branches named by the way they lead, and the cross road.
Graph roadGraph(Scene& s) {
    Graph g;
    GameObject& root = s.create("Road Graph");
    for (size_t i = 0; i < kLoopNodes; ++i) {
        // The junction's branches: "0" on round the loop, "2" back round it the other way.
        const std::string name = i == 0                ? "Junction"
                                 : i == 1              ? "0"
                                 : i == kLoopNodes - 1 ? "2"
                                                       : "Loop " + std::to_string(i);
        g.loop[i] = &s.create(name, &root);
        g.loop[i]->transform().setPosition(kLoop[i]);
    }
    for (size_t i = 1; i < kLoopNodes; ++i) {
        RoadNode& n = roadNode(
            *g.loop[i], i == kLoopNodes - 1 ? RoadNode::kPreviousPoint : RoadNode::kNextPoint);
        n.previousNode = g.loop[i - 1];
        n.nextNode = g.loop[(i + 1) % kLoopNodes];
    }
    g.cross[0] = &s.create("1", &root);  // the third branch: up the cross road
    g.cross[1] = &s.create(kTrafficNode, &root);
    GameObject* north = g.loop[5];
    for (size_t i = 0; i < std::size(kCross); ++i) {
        g.cross[i]->transform().setPosition(kCross[i]);
        RoadNode& n = roadNode(*g.cross[i]);
        n.previousNode = i == 0 ? g.loop[0] : g.cross[i - 1];
        n.nextNode = i + 1 < std::size(kCross) ? g.cross[i + 1] : north;
    }
    // Cars that turned in (heading "NextPoint") stop at the traffic node.
    RoadNode& stop = *g.cross[1]->getComponent<RoadNode>();
    stop.nodeState = std::string(RoadNode::kPreviousPoint);
    stop.trafficMode = RoadNode::TrafficMode::Stop;

    auto& j = g.loop[0]->addComponent<RoadJunction>();
    j.ways = 3;
    j.way1 = g.loop[1];
    j.way2 = g.loop[kLoopNodes - 1];
    j.way3 = g.cross[0];
    j.way1Mode = j.way2Mode = j.way3Mode = RoadJunction::WayMode::Center;

    for (size_t i = 0; i < kLoopNodes; ++i)
        strip(s, kLoop[i], kLoop[(i + 1) % kLoopNodes], kRoadHalfWidth * 2);
    strip(s, kLoop[0] + Vec3{0, 0, kRoadHalfWidth}, kCross[0], 0);
    strip(s, kCross[0], kCross[1], 0);
    strip(s, kCross[1], kLoop[5] - Vec3{0, 0, kRoadHalfWidth}, 0);
    return g;
}

/// A van halfway from loop node `from` to its neighbour `to`, in its lane, driving on.
void van(Scene& s, const Graph& g, const char* name, const Color& paint, size_t from, size_t to) {
    const Car car = buildCar(s, name, paint);
    const Vec3 a = kLoop[from], b = kLoop[to];
    const float yaw = yawOf(a, b);
    const Quat q = Quat::euler(0, yaw, 0);
    car.root->transform().setPosition((a + b) * 0.5f + q * Vec3{kLane, 0, 0});
    car.root->transform().setRotation(q);
    game::AIVehicle& ai = addTrafficDriver(car);
    const bool onwards = to == (from + 1) % kLoopNodes;
    ai.wayMove = onwards ? 2 : 3;
    ai.myStatue = std::string(onwards ? RoadNode::kNextPoint : RoadNode::kPreviousPoint);
    ai.lastNode = g.loop[from];
    ai.nextNode = g.loop[to];
}

void build(Scene& s) {
    buildGround(s, 160, 150);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    soldiers::skipBriefing();
    const Graph g = roadGraph(s);
    van(s, g, "Van 1", {0.6f, 0.15f, 0.1f, 1}, 3, 4);
    van(s, g, "Van 2", {0.15f, 0.3f, 0.55f, 1}, 6, 7);
    van(s, g, "Van 3", {0.85f, 0.75f, 0.2f, 1}, 5, 4);
    van(s, g, "Van 4", {0.2f, 0.45f, 0.25f, 1}, 9, 8);
    // A long crate across the whole lane of the anticlockwise vans on the east side and its
    // verge: they cannot steer round it on the right.
    soldiers::yardBlock(s, "Crate", kTrafficCrate + Vec3{0, 0.6f, 0}, {kCrateLength, 1.2f, 1.2f},
                        {0.55f, 0.4f, 0.24f, 1}, "Wood", 0, look::Pattern::Planks, 1.2f);
    rig::RigHud hud;
    const rig::PlayerRig player = soldiers::placePlayer(s, kTrafficPlayer, 0, true, &hud);
    s.create("Traffic").addComponent<game::AIContoller>().player = player.player;
}

}  // namespace

void registerTrafficYard(SceneRegistry& registry) {
    registry.add(std::string(kTrafficYard), build);
}

}  // namespace content::machines

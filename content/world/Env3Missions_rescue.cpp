// Mission 12: from the road through the gate to the hostages' pen, a chain of two points;
// the pen's gate frees the held hostages ("girl" among them, stood on the base's ground), and
// healing the injured one lying inside completes the mission.
#include <string>

#include "content/devices/DeviceKit.h"
#include "content/hostages/Hostage.h"
#include "content/hostages/InjuredGroup.h"
#include "content/world/Env3Base.h"
#include "content/world/Env3Missions.h"
#include "enemies/InjuredHostage.h"
#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Marker.h"
#include "missions/PointCollision.h"
#include "missions/PointsCollection.h"

namespace content::world::env3missions {

using namespace engine;

namespace {

constexpr int kLevel = 12;
constexpr float kPointHeight = 3;  ///< m, a point's trigger
constexpr Color kBeacon{0.95f, 0.8f, 0.15f, 1};
/// The points' triggers across the gate and across the pen's gate.
constexpr Vec3 kPointSize[] = {{2 * env3base::kGateHalf, kPointHeight, 1.5f},
                               {3, kPointHeight, 1.5f}};
constexpr soldiers::Civilian kHostageLooks[] = {
    {{0.9f, 0.55f, 0.7f, 1}, {0.25f, 0.3f, 0.5f, 1}, {0.3f, 0.2f, 0.12f, 1}, {0.5f, 0.3f, 0.2f, 1}},
    hostages::kShirtAndJeans,
    {{0.3f, 0.6f, 0.8f, 1},
     {0.35f, 0.3f, 0.25f, 1},
     {0.2f, 0.15f, 0.1f, 1},
     {0.3f, 0.22f, 0.15f, 1}}};
const char* const kHostageNames[] = {kGirl, "Hostage 2", "Hostage 3"};

game::PointCollision& point(World& w, GameObject& chain, int i, GameObject& entry) {
    Scene& s = w.scene;
    GameObject& leg = s.create("Leg_" + std::to_string(i + 1), &chain);
    GameObject& g = s.create("Point_" + std::to_string(i + 1), &leg);
    g.transform().setPosition(w.ground(kRescuePoints[i]));
    auto& box = g.addComponent<BoxCollider>();
    box.setSize(kPointSize[i]);
    box.setCenter({0, kPointHeight / 2, 0});
    box.setIsTrigger(true);
    auto& pc = g.addComponent<game::PointCollision>();
    pc.Objective_Which_Is_Completed = &entry;
    // A painted strip on the ground and a marker on the HUD show where to go.
    GameObject& strip = s.create("Strip", &g);
    strip.transform().setLocalPosition({0, 0.03f, 0});
    strip.transform().setLocalScale({kPointSize[i].x, 0.02f, 0.4f});
    strip.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = kBeacon;
    GameObject& mark = s.create("Point Marker", &g);
    auto& m = mark.addComponent<Marker>();
    m.color = kBeacon;
    m.offset = {0, 1.5f, 0};
    return pc;
}

/// The hostages standing in the pen, under one group they are freed from.
std::vector<Ref<GameObject>> heldHostages(World& w, GameObject& root) {
    Scene& s = w.scene;
    GameObject& held = s.create(kHeldHostages, &root);
    std::vector<Ref<GameObject>> out;
    for (size_t i = 0; i < std::size(kHostageNames); ++i) {
        GameObject& h = hostages::buildPerson(s, kHostageNames[i], kHostageLooks[i]);
        h.setParent(&held, false);
        h.transform().setPositionAndRotation(w.ground(kHostagesAt[i]),
                                             Quat::euler(0, 180 + 20.0f * float(i), 0));
        auto& anim = *h.getComponent<Animation>();
        hostages::addFollowClips(anim);
        // Freed, they breathe at rest: the idle under the name the chain's end blends in.
        if (AnimationState* idle = anim.state("Idled"))
            anim.addClip(idle->clip(), game::PointCollision::kHostageIdle);
        out.emplace_back(&h);
    }
    return out;
}

}  // namespace

void buildRescue(World& w) {
    Scene& s = w.scene;
    GameObject& root = w.root(kLevel);
    GameObject& canvas = missionCanvas(s, root, kLevel);
    GameObject& list = objectiveList(s, canvas);
    // Three entries, so that freeing the hostages leaves the completion to the healing.
    GameObject& gate = devices::objectiveEntry(s, list, "Objective_Gate", "GATE REACHED",
                                               "GO ON TO THE HOLDING PEN");
    GameObject& freed = devices::objectiveEntry(s, list, "Objective_Free", "HOSTAGES FREED",
                                                "HOSTAGES FREED: HEAL THE INJURED ONE");
    GameObject& healed = devices::objectiveEntry(s, list, "Objective_Heal", "HOSTAGE HEALED", "");

    GameObject& chain = s.create(kRescueChain, &root);
    auto& points = chain.addComponent<game::PointsCollection>();
    game::PointCollision& first = point(w, chain, 0, gate);
    game::PointCollision& last = point(w, chain, 1, freed);
    points.Points = {&first.gameObject(), &last.gameObject()};
    last.gameObject().setActive(false);
    last.Hostage = heldHostages(w, root);

    const hostages::InjuredGroup injured =
        hostages::buildInjuredGroup(s, kInjuredGroup, w.ground(kInjuredAt), 0, &root);
    injured.hostage->Objective_Which_Is_Completed = &healed;

    GameObject& guardGroup = s.create("Guards", &root);
    guards(w, guardGroup,
           {{{4, 22}, {60, -78}},
            {{-16, 24}, {-6, 27}},
            {{30, -20}, {60, -78}},
            {{48, -70}, {60, -90}},
            {{78, -66}, {60, -90}}},
           "Guard");

    const Vec3 start = w.ground(kRescuePlace.at, 1.7f);
    const Vec3 pen = w.ground(env3base::kHoldingPen);
    briefing(
        w, root,
        {"Hostages are held in a pen inside the base.",
         "Free them and heal the injured one before you leave."},
        {{start + Vec3{8, 12, -12}, w.ground(kRescuePoints[0])}, {pen + Vec3{16, 10, -16}, pen}});
    culling(w, root);
}

}  // namespace content::world::env3missions

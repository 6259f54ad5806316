/*
 * Lays out a walled military base on level ground and gives access to its loose crate and barrel
 * stacks. shapeGround() runs while the terrain shape is being filled in, since it flattens the
 * pads that the rest stands on; build() then needs the finished terrain. Some pieces take their
 * height from kGroundHeight and others ask the terrain, and the two agree only where those pads
 * are level. The stacks go under their own parent beneath the environment and everything else
 * under the statics, so clutter() can hand the stacks to a culling list.
 */
#include "content/world/Env3Base.h"

#include <cmath>
#include <string>

#include "combat/CombatNames.h"
#include "content/env/Building.h"
#include "content/env/BuildingMesh.h"
#include "content/env/Cover.h"
#include "content/env/PropsScenery.h"
#include "content/env/Road.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"

namespace content::world::env3base {

namespace {

using namespace engine;

// Links cover(), which creates the parent under this name, with clutter(), which finds it by name.
constexpr const char* kClutter = "Clutter";
constexpr float kSlab = 0.05f;     ///< m an apron or pad stands proud: under a step's climb
constexpr float kTowerHeight = 6;  ///< m to the watch platform
constexpr float kTowerSide = 3;    ///< m
constexpr Color kConcrete{0.62f, 0.61f, 0.58f, 1};
constexpr Color kPaint{0.92f, 0.9f, 0.82f, 1};
constexpr Color kOlive{0.33f, 0.36f, 0.24f, 1};
constexpr Color kSteel{0.42f, 0.44f, 0.46f, 1};
constexpr Color kTimber{0.45f, 0.34f, 0.22f, 1};
constexpr Color kBarracksWall{0.64f, 0.62f, 0.5f, 1};
constexpr Color kHangarWall{0.5f, 0.53f, 0.5f, 1};
constexpr Color kTinRoof{0.4f, 0.42f, 0.4f, 1};

Vec3 on(const env::Terrain& t, float x, float z, float lift = 0) {
    return t.onGround(x, z, lift);
}

// Each call adds one more collider to the object, so an object with several posts gets a separate
// box for each. Centre and size are in the object's own space.
void boxCollider(GameObject& g, const Vec3& centre, const Vec3& size) {
    auto& c = g.addComponent<BoxCollider>();
    c.setCenter(centre);
    c.setSize(size);
}

/// A flat slab walked on (an apron, the helipad), `kSlab` proud of the level ground.
GameObject& slab(Scene& s, GameObject& parent, const std::string& name, const Vec3& centre,
                 const Vec2& size, const char* tag) {
    GameObject& g = s.create(name, &parent);
    g.setLayer(env::kEnvironmentLayer);
    g.setTag(tag);
    g.transform().setPosition(centre);
    // Marks the slab for the walking mesh, so that soldiers can cross it. Its edge is low enough
    // to be stepped over.
    g.addComponent<NavStatic>();
    env::BuildingMesh m(4);
    // The object's origin is at ground level, so the box is centred at half its thickness and its
    // top comes out at 0.05 m. The collider below repeats the same numbers and must change with
    // them.
    m.box({0, kSlab / 2, 0}, {size.x, kSlab, size.y}, kConcrete);
    m.attach(s, g, look::Pattern::Concrete);
    boxCollider(g, {0, kSlab / 2, 0}, {size.x, kSlab, size.y});
    return g;
}

/// The perimeter: four plastered walls with the gate's gap in the south wall, and watch
/// towers at the corners and either side of the gate.
void perimeter(Scene& s, GameObject& parent, const env::Terrain& t) {
    const float y = kGroundHeight;
    const float w = kWallMax.x - kWallMin.x, d = kWallMax.y - kWallMin.y;
    const float midX = (kWallMin.x + kWallMax.x) / 2, midZ = (kWallMin.y + kWallMax.y) / 2;
    // Lengths of the two south wall runs, each from a corner to the near edge of the gap. Together
    // they give w less 2 * kGateHalf, so moving the gate lengthens one run and shortens the other.
    const float gateW = kGateX - kGateHalf - kWallMin.x, gateE = kWallMax.x - kGateX - kGateHalf;
    // A wall is given by its middle, not its end; a yaw of 90 lays its length along z.
    struct Run {
        const char* name;
        Vec3 at;
        float yaw, length;
    };
    // The south runs are centred half their own length in from their corner, which makes them end
    // exactly at the gap.
    const Run runs[] = {
        {"Wall North", {midX, y, kWallMax.y}, 0, w},
        {"Wall West", {kWallMin.x, y, midZ}, 90, d},
        {"Wall East", {kWallMax.x, y, midZ}, 90, d},
        {"Wall South West", {kWallMin.x + gateW / 2, y, kWallMin.y}, 0, gateW},
        {"Wall South East", {kWallMax.x - gateE / 2, y, kWallMin.y}, 0, gateE},
    };
    for (const Run& r : runs)
        env::lowWall(s, r.name, r.at, r.yaw, r.length, kWallHeight).setParent(&parent);

    // The last two stand 2 m beyond the gap's edges and 2 m outside the wall line. With a half
    // width of 1.5 m a gate tower leaves 0.5 m between itself and the gap, so the road stays open.
    const Vec2 towers[] = {{kWallMin.x, kWallMin.y},
                           {kWallMax.x, kWallMin.y},
                           {kWallMin.x, kWallMax.y},
                           {kWallMax.x, kWallMax.y},
                           {kGateX - kGateHalf - 2, kWallMin.y - 2},
                           {kGateX + kGateHalf + 2, kWallMin.y - 2}};
    int i = 0;
    for (const Vec2& at : towers) {
        GameObject& g = env::placeObstacle(s, "Watch Tower " + std::to_string(++i),
                                           on(t, at.x, at.y), 0, game::tag::kWood);
        g.setParent(&parent);
        env::BuildingMesh m(1);
        // Leg centres sit at 1.5 - 0.15 = 1.35 m. A leg 0.25 m thick then reaches 1.475 m, just
        // inside the platform's edge at 1.5 m.
        const float h = kTowerSide / 2 - 0.15f;
        for (float x : {-h, h})
            for (float z : {-h, h}) {
                m.box({x, kTowerHeight / 2, z}, {0.25f, kTowerHeight, 0.25f}, kTimber);
                // The upper posts run from 7.0 to 8.2 m, from the top of the breastwork to just
                // under the roof.
                m.box({x, kTowerHeight + 1.6f, z}, {0.12f, 1.2f, 0.12f}, kTimber);
                // Colliders are added here for the legs alone, so the ground between them stays
                // open to bodies and shots.
                boxCollider(g, {x, kTowerHeight / 2, z}, {0.25f, kTowerHeight, 0.25f});
            }
        m.box({0, kTowerHeight, 0}, {kTowerSide, 0.2f, kTowerSide}, kTimber * 0.9f);
        for (int side = 0; side < 4; ++side) {  // the breastwork round the platform
            // The same turn moves the panel to its side and rotates it to match, so one set of
            // numbers serves all four. A panel spans 6.1 to 7.0 m, from the platform's top surface
            // upwards.
            const Quat turn = Quat::euler(0, 90.0f * float(side), 0);
            m.box(turn * Vec3{0, kTowerHeight + 0.55f, h}, {kTowerSide, 0.9f, 0.08f},
                  kTimber * 1.1f, turn);
        }
        m.box({0, kTowerHeight + 2.3f, 0}, {kTowerSide + 0.6f, 0.15f, kTowerSide + 0.6f}, kTinRoof);
        m.attach(s, g, look::Pattern::Planks);
    }
}

/// The road from the map's south edge through the gate to the parade ground.
void approach(Scene& s, GameObject& parent) {
    // Starts 2 m inside the map's south edge, which lies at z -200. The height is fixed and not
    // sampled, so the road relies on the pad that shapeGround() lays along it.
    env::road(s, "Gate Road", {kGateX, kGroundHeight, -198}, {kGateX, kGroundHeight, kRoadEndZ},
              kRoadWidth)
        .setParent(&parent);
    env::BuildingMesh m(1);
    GameObject& bar = env::placeObstacle(s, "Gate Barrier", {kGateX, kGroundHeight, kWallMin.y - 3},
                                         0, game::tag::kMetal);
    bar.setParent(&parent);
    m.box({-kGateHalf + 0.3f, 0.6f, 0}, {0.3f, 1.2f, 0.3f}, kSteel);
    // The beam starts 0.5 m in from the gap's west edge, by the post, and stops 2.5 m short of the
    // east edge.
    m.box({-1, 1.05f, 0}, {2 * kGateHalf - 3, 0.12f, 0.12f}, {0.85f, 0.15f, 0.1f, 1});
    m.attach(s, bar, look::Pattern::Metal);
    // The post is given a collider here and the beam none, so the drawn beam does not close the
    // road to bodies.
    boxCollider(bar, {-kGateHalf + 0.3f, 0.6f, 0}, {0.3f, 1.2f, 0.3f});
}

env::BuildingSpec barracks(int i, const Vec2& at) {
    env::BuildingSpec b;
    b.name = "Barracks " + std::to_string(i + 1);
    b.at = {at.x, kGroundHeight, at.y};
    b.width = 22;
    b.depth = 9;
    b.roof = env::Roof::Pitched;
    // The shade steps by 4% a building: 0.96 for the first, 1 for the second, 1.04 for a third, so
    // that neighbours do not look identical.
    b.wall = kBarracksWall * (1 + 0.04f * float(i - 1));
    b.roofColor = {0.32f, 0.36f, 0.3f, 1};
    b.wallTag = "Stone";
    using env::Side;
    // Offsets are metres from the middle of a side. The outermost front ones, at 9 m, stay 2 m
    // from the corners of the 22 m wide building; a narrower building would need them moved in.
    b.openings = {
        {Side::Front, -6, 0, true},  {Side::Front, 6, 0, true},  {Side::Front, -9, 0, false},
        {Side::Front, -2, 0, false}, {Side::Front, 2, 0, false}, {Side::Front, 9, 0, false},
        {Side::Back, -6, 0, false},  {Side::Back, 0, 0, false},  {Side::Back, 6, 0, false},
        {Side::Left, 0, 0, false},   {Side::Right, 0, 0, false}};
    return b;
}

void buildings(Scene& s, GameObject& parent) {
    // The count comes from the table of spots, so adding a spot there adds a building without a
    // change here.
    for (int i = 0; i < int(std::size(kBarracks)); ++i)
        env::buildBuilding(s, barracks(i, kBarracks[size_t(i)])).root->setParent(&parent);

    env::BuildingSpec hq;
    hq.name = "Headquarters";
    hq.at = {kHeadquarters.x, kGroundHeight, kHeadquarters.y};
    hq.width = 16;
    hq.depth = 10;
    hq.storeys = 2;
    // The second storey has its own openings, and the stairs make it reachable from inside.
    hq.stairs = true;
    hq.wall = {0.76f, 0.74f, 0.66f, 1};
    hq.trim = {0.45f, 0.45f, 0.42f, 1};
    using env::Side;
    hq.openings = {{Side::Front, 2, 0, true},     {Side::Front, -4.5f, 0, false},
                   {Side::Front, 5.5f, 0, false}, {Side::Front, -4.5f, 1, false},
                   {Side::Front, 0, 1, false},    {Side::Front, 4.5f, 1, false},
                   {Side::Back, -3, 0, false},    {Side::Back, 3, 0, false},
                   {Side::Back, -3, 1, false},    {Side::Back, 3, 1, false},
                   {Side::Right, 0, 0, false},    {Side::Right, 0, 1, false}};
    env::buildBuilding(s, hq).root->setParent(&parent);

    int i = 0;
    for (const Vec2& at : kHangars) {
        env::BuildingSpec h;
        h.name = "Hangar " + std::to_string(++i);
        h.at = {at.x, kGroundHeight, at.y};
        // The turn puts the 24 m width along z and the 18 m depth along x, which matters when
        // spacing the hangars.
        h.yaw = 90;  // the front to -x, towards the helipad
        h.width = 24;
        h.depth = 18;
        h.storeyHeight = 7;
        h.roof = env::Roof::Pitched;
        // The counter was raised when the name was made, so it is 1 for the first hangar, which
        // keeps the full tone; later ones are slightly darker.
        h.wall = kHangarWall * (i == 1 ? 1.f : 0.95f);
        h.roofColor = kTinRoof;
        h.wallTag = "Metal";
        h.openings = {
            {Side::Front, -4, 0, true},  {Side::Front, 0, 0, true},  {Side::Front, 4, 0, true},
            {Side::Front, -9, 0, false}, {Side::Front, 9, 0, false}, {Side::Left, 0, 0, false},
            {Side::Right, 0, 0, false},  {Side::Back, -6, 0, false}, {Side::Back, 6, 0, false}};
        env::buildBuilding(s, h).root->setParent(&parent);
    }
}

/// Three upright fuel tanks on their plinths behind a fence, a ladder up each.
void fuelDepot(Scene& s, GameObject& parent, const env::Terrain& t) {
    constexpr float r = 3.4f, h = 6.5f;
    for (int i = 0; i < 3; ++i) {
        // The tanks stand at -9, 0 and +9 m from the depot's middle. With plinths of 3.7 m radius
        // that leaves 1.6 m between neighbours, enough to show a gap.
        const float x = kFuelDepot.x - 9 + 9.0f * float(i);
        GameObject& g = env::placeObstacle(s, "Fuel Tank " + std::to_string(i + 1),
                                           on(t, x, kFuelDepot.y), 0, game::tag::kMetal);
        g.setParent(&parent);
        env::BuildingMesh m(2);
        m.cylinder({0, 0, 0}, r + 0.3f, 0.4f, kConcrete, 24);
        m.cylinder({0, 0.4f, 0}, r, h, kPaint * (1 - 0.04f * float(i)), 24);
        m.cylinder({0, 0.4f + h, 0}, r * 0.7f, 0.35f, kPaint * 0.9f, 24);
        // The rings are 0.02 m wider than the shell, since at the same radius the two surfaces
        // would flicker against each other.
        for (float y : {2.4f, 4.6f})  // the weld seams
            m.cylinder({0, y, 0}, r + 0.02f, 0.06f, kSteel, 24);
        m.box({0, 0.4f + h / 2, -r - 0.1f}, {0.5f, h, 0.08f}, kSteel);  // the ladder
        m.attach(s, g, look::Pattern::Metal);
        // One cylinder covers plinth, shell and cap: 0.4 + 6.5 + 0.35 = 7.25 m high, which is h +
        // 0.75. It has the plinth's radius all the way up, so it stands 0.3 m out from the shell.
        auto& c = g.addComponent<CylinderCollider>();
        c.setRadius(r + 0.3f);
        c.setHeight(h + 0.75f);
        c.setCenter({0, (h + 0.75f) / 2, 0});
    }
    // The fence line lies 6 m before the tanks' centres, 2.3 m clear of the plinths. Only the
    // south and east sides are fenced here.
    const float y = kGroundHeight, z0 = kFuelDepot.y - 6;
    env::fence(s, "Fuel Fence South", {kFuelDepot.x - 15, y, z0}, {kFuelDepot.x + 15, y, z0})
        .setParent(&parent);
    // The far end is a fixed z, so moving kFuelDepot along z changes this fence's length and not
    // where it stops.
    env::fence(s, "Fuel Fence East", {kFuelDepot.x + 15, y, z0}, {kFuelDepot.x + 15, y, 77})
        .setParent(&parent);
}

/// The hostages' pen: a fence on three sides and the gate side open to the -z.
void holdingPen(Scene& s, GameObject& parent) {
    const float y = kGroundHeight, x0 = kHoldingPen.x - kPenHalf, x1 = kHoldingPen.x + kPenHalf;
    const float z0 = kPenGateZ, z1 = kHoldingPen.y + kPenHalf;
    env::fence(s, "Pen Fence West", {x0, y, z0}, {x0, y, z1}).setParent(&parent);
    env::fence(s, "Pen Fence North", {x0, y, z1}, {x1, y, z1}).setParent(&parent);
    env::fence(s, "Pen Fence East", {x1, y, z0}, {x1, y, z1}).setParent(&parent);
    // The two gate pieces each stop 1.5 m from the pen's middle, which leaves a 3 m gap as the way
    // in.
    env::fence(s, "Pen Fence Gate West", {x0, y, z0}, {kHoldingPen.x - 1.5f, y, z0})
        .setParent(&parent);
    env::fence(s, "Pen Fence Gate East", {kHoldingPen.x + 1.5f, y, z0}, {x1, y, z0})
        .setParent(&parent);
}

/// The helipad's concrete disc (a square slab) with its painted H, and the motor pool's apron
/// with a carport of steel posts and a tin roof over its parked trucks.
void yards(Scene& s, GameObject& parent, const env::Terrain& t) {
    GameObject& pad = slab(s, parent, "Helipad", on(t, kHelipad.x, kHelipad.y),
                           {2 * kHelipadRadius, 2 * kHelipadRadius}, "Stone");
    {
        GameObject& h = s.create("Helipad Marking", &pad);
        env::BuildingMesh m(1);
        // The markings are 0.02 m thick and centred 0.01 m above the slab, so they rest on its top
        // at 0.05 m and are not buried in it.
        const float y = kSlab + 0.01f;
        m.box({-2, y, 0}, {0.8f, 0.02f, 6}, kPaint);
        m.box({2, y, 0}, {0.8f, 0.02f, 6}, kPaint);
        // The uprights' inner edges are at -1.6 and 1.6 m, so a 3.2 m crossbar meets both without
        // overlapping them.
        m.box({0, y, 0}, {3.2f, 0.02f, 0.8f}, kPaint);
        // Sixteen dashes at 22.5 degrees make the full 360. A different count needs a different
        // angle.
        for (int k = 0; k < 16; ++k) {  // the ring of the landing circle, in dashes
            const Quat turn = Quat::euler(0, 22.5f * float(k), 0);
            m.box(turn * Vec3{0, y, kHelipadRadius - 1.2f}, {1.6f, 0.02f, 0.4f},
                  {0.95f, 0.8f, 0.2f, 1}, turn);
        }
        m.attach(s, h, look::Pattern::Concrete);
        // Puts the marking at the pad's own origin, from which all its offsets are measured.
        h.transform().setLocalPosition({});
    }

    slab(s, parent, "Motor Pool Apron", on(t, kMotorPool.x, kMotorPool.y),
         {2 * kMotorPoolHalf.x, 2 * kMotorPoolHalf.y}, "Stone");
    GameObject& port = env::placeObstacle(s, "Carport", on(t, kMotorPool.x + 16, kMotorPool.y + 14),
                                          0, game::tag::kMetal);
    port.setParent(&parent);
    env::BuildingMesh m(2);
    // Six posts in two rows of three. The roof is 15.5 by 9.5 m, so it reaches 0.75 m past their
    // centres on each side.
    for (float x : {-7.f, 0.f, 7.f})
        for (float z : {-4.f, 4.f}) {
            m.box({x, 2, z}, {0.25f, 4, 0.25f}, kSteel);
            boxCollider(port, {x, 2, z}, {0.25f, 4, 0.25f});
        }
    m.box({0, 4.1f, 0}, {15.5f, 0.15f, 9.5f}, kTinRoof);
    m.attach(s, port, look::Pattern::Metal);
    const Color trucks[] = {kOlive, kOlive * 0.85f, {0.4f, 0.38f, 0.3f, 1}};
    // The trucks stand at 11, 16 and 21 m from the pool's middle, which is -5, 0 and 5 m from the
    // carport's. They share its z, so the roof covers them between the post rows; moving the
    // carport means moving them too.
    for (int i = 0; i < 3; ++i)
        env::wreck(s, "Parked Truck " + std::to_string(i + 1),
                   on(t, kMotorPool.x + 11 + 5.0f * float(i), kMotorPool.y + 14), 90, trucks[i])
            .setParent(&parent);
}

/// Sandbag nests: three sides of bags facing `yaw`, the open side behind.
void nest(Scene& s, GameObject& parent, const std::string& name, const Vec3& at, float yaw) {
    // Offsets are written for a nest facing +z and turned before being added to the spot. With a
    // yaw of 180 the front wall lands 1.6 m to the -z side.
    const Quat turn = Quat::euler(0, yaw, 0);
    env::sandbagWall(s, name + " Front", at + turn * Vec3{0, 0, 1.6f}, yaw, 3.6f)
        .setParent(&parent);
    // The side walls run from 1 m behind the spot to 1.4 m ahead of it, closing up to the front
    // wall, and leave the back open for whoever mans the nest.
    env::sandbagWall(s, name + " Left", at + turn * Vec3{-1.9f, 0, 0.2f}, yaw + 90, 2.4f)
        .setParent(&parent);
    env::sandbagWall(s, name + " Right", at + turn * Vec3{1.9f, 0, 0.2f}, yaw + 90, 2.4f)
        .setParent(&parent);
}

/// A clutter group at (x, z): a parent at the spot holding its pieces, so that a culling
/// list can measure each group from its parent.
GameObject& group(Scene& s, GameObject& clutter, const env::Terrain& t, int n, float x, float z) {
    // The group is moved to its spot before pieces are added, and the caller reads that position
    // back as the base for them.
    GameObject& g = s.create("Stack " + std::to_string(n), &clutter);
    g.transform().setPosition(on(t, x, z));
    return g;
}

void cover(Scene& s, GameObject& statics, GameObject& env, const env::Terrain& t) {
    nest(s, statics, "Nest Gate", on(t, kGateX + 12, kWallMin.y + 10), 0);
    nest(s, statics, "Nest Motor Pool", on(t, 88, -46), -90);
    nest(s, statics, "Nest Helipad", on(t, 80, 40), -90);
    nest(s, statics, "Nest Pen", on(t, 6, 24), 180);
    env::sandbagWall(s, "Sandbags Road", on(t, kGateX - 8, -40), 90, 4.8f).setParent(&statics);
    env::lowWall(s, "Blast Wall Motor Pool", on(t, 92, -30), 90, 10, 1.4f).setParent(&statics);
    env::lowWall(s, "Blast Wall Apron", on(t, 100, -66), 0, 8, 1.4f).setParent(&statics);

    // Crates and barrels, each stack under its own parent so that culling sees it.
    GameObject& clutter = s.create(kClutter, &env);
    // Placed under the environment and not the statics, because the culling leaves the statics
    // alone.
    struct Stack {
        Vec2 at;
        int crates, barrels;
        float yaw;
    };
    const Stack stacks[] = {{{40, -40}, 3, 0, 10},  {{78, -62}, 2, 2, -20}, {{96, -40}, 0, 3, 0},
                            {{104, -20}, 3, 1, 35}, {{96, 30}, 2, 0, 0},    {{100, 62}, 0, 4, 0},
                            {{30, 40}, 2, 1, 15},   {{-10, 52}, 1, 3, 0},   {{38, -4}, 2, 0, -8},
                            {{70, -28}, 0, 2, 0},   {{128, -10}, 3, 0, 45}, {{20, 76}, 0, 3, 0}};
    const Color drum[] = {
        {0.27f, 0.33f, 0.22f, 1}, {0.55f, 0.2f, 0.12f, 1}, {0.2f, 0.3f, 0.42f, 1}};
    int n = 0;
    for (const Stack& st : stacks) {
        GameObject& g = group(s, clutter, t, ++n, st.at.x, st.at.y);
        const Quat turn = Quat::euler(0, st.yaw, 0);
        const Vec3 base = g.transform().position();
        for (int c = 0; c < st.crates; ++c) {
            // The third crate goes on top: 1 m up and 0.5 m along, across the two below at 0 and
            // 1.05 m, and smaller at 0.8. The layout is meant for at most three; a fourth would
            // stand on the ground at 3.15 m.
            const bool top = c == 2;
            const Vec3 off = top ? Vec3{0.5f, 1, 0} : Vec3{1.05f * float(c), 0, 0};
            env::coverCrate(s, "Crate " + std::to_string(c + 1), base + turn * off,
                            st.yaw + 7.0f * float(c), top ? 0.8f : 1, 0.95f + 0.05f * float(c))
                .setParent(&g);
        }
        // Barrels line up on the side away from the crates, at -0.8, -1.45, -2.1 m and so on, with
        // each second one set 0.3 m off the line. Colours go round by stack and barrel: the three
        // in stack 3 take colours 0, 1 and 2.
        for (int b = 0; b < st.barrels; ++b)
            env::coverBarrel(s, "Barrel " + std::to_string(b + 1),
                             base + turn * Vec3{-0.8f - 0.65f * float(b), 0, 0.3f * float(b % 2)},
                             drum[size_t((n + b) % 3)])
                .setParent(&g);
    }
}

/// Trees on the hills outside the wall, none in the west's sub-area or on the road.
void trees(Scene& s, GameObject& parent, const env::Terrain& t) {
    const Vec2 at[] = {{-40, -120}, {20, -150}, {95, -130}, {150, -160}, {165, -92}, {170, -20},
                       {180, 60},   {160, 120}, {110, 140}, {40, 150},   {-30, 130}, {-45, 100},
                       {0, 180},    {130, 185}, {185, 170}, {30, -110},  {90, -175}, {-50, -170}};
    int i = 0;
    for (const Vec2& p : at) {
        // Heights repeat as 7, 8.5 and 10 m with the index, so trees next to each other in the
        // list differ.
        env::tree(s, "Tree " + std::to_string(i), on(t, p.x, p.y), 7 + float(i % 3) * 1.5f, i)
            .setParent(&parent);
        ++i;
    }
}

}  // namespace

void shapeGround(env::TerrainShape& shape) {
    const Vec2 mid{(kWallMin.x + kWallMax.x) / 2, (kWallMin.y + kWallMax.y) / 2};
    // Half the walled area plus 6 m on each side. The gate towers reach 3.5 m outside the wall
    // line and the barrier stands 3 m out, so both are still on level ground before the slope
    // begins.
    const Vec2 half{(kWallMax.x - kWallMin.x) / 2 + 6, (kWallMax.y - kWallMin.y) / 2 + 6};
    shape.pads.push_back({.shape = env::TerrainPad::Shape::Rectangle,
                          .centre = mid,
                          .size = half,
                          .height = kGroundHeight,
                          .blend = 24});
    // Levels the way to the gate. These are half sizes, so the strip spans z -210 to -90 and runs
    // past the map's edge, leaving no slope under the road's outer end.
    shape.pads.push_back({.shape = env::TerrainPad::Shape::Rectangle,
                          .centre = {kGateX, -150},
                          .size = {kRoadWidth, 60},
                          .height = kGroundHeight,
                          .blend = 16});
}

// The terrain must come from a shape that went through shapeGround(), or the walls, buildings and
// fences set at kGroundHeight would float or sink beside those placed by sampling.
void build(Scene& s, GameObject& env, GameObject& statics, const env::Terrain& terrain) {
    perimeter(s, statics, terrain);
    approach(s, statics);
    buildings(s, statics);
    fuelDepot(s, statics, terrain);
    holdingPen(s, statics);
    yards(s, statics, terrain);
    cover(s, statics, env, terrain);
    trees(s, statics, terrain);
}

// Returns the stack parents, not the single crates, in the order they were built. The list is
// empty when build() has not run on this environment. The scene keeps ownership, so the pointers
// are good only while those objects exist.
std::vector<GameObject*> clutter(const GameObject& env) {
    std::vector<GameObject*> out;
    const GameObject* c = env.findChild(kClutter);
    if (!c) return out;
    for (size_t i = 0; i < c->childCount(); ++i)
        if (GameObject* g = c->child(i)) out.push_back(g);
    return out;
}

}  // namespace content::world::env3base

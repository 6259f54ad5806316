#include "content/world/Env2East.h"

#include <string>

#include "content/env/Cover.h"
#include "content/env/PropsScenery.h"
#include "content/env/Road.h"
#include "content/gunner/GunnerPost.h"
#include "content/look/SurfaceTextures.h"
#include "content/soldiers/YardKit.h"
#include "content/world/Env2EastKit.h"
#include "content/world/Env2EastMissions.h"
#include "engine/core/Scene.h"

namespace content::world::env2east {

namespace {

using namespace engine;
using env::TerrainPad;

constexpr Color kConcrete{0.62f, 0.61f, 0.58f, 1}, kTimber{0.42f, 0.3f, 0.18f, 1};
constexpr Color kSteel{0.32f, 0.33f, 0.35f, 1}, kStripe{0.85f, 0.2f, 0.15f, 1};

Quat facing(float yaw) {
    return Quat::euler(0, yaw, 0);
}

/// A box of the area (its collider static) under `parent`, standing on the ground at `at`.
GameObject& block(Scene& s, GameObject& parent, const env::Terrain& t, const std::string& name,
                  const Vec2& at, float lift, const Vec3& size, const Color& color, const char* tag,
                  float yaw = 0, look::Pattern pattern = look::Pattern::Concrete) {
    const Vec3 base = t.onGround(at.x, at.y);
    GameObject& g = soldiers::yardBlock(s, name, base + Vec3{0, lift + size.y / 2, 0}, size, color,
                                        tag, yaw, pattern, 1);
    g.setParent(&parent, true);
    return g;
}

/// A point `forward` m ahead and `right` m to the right of `at` facing `yaw`.
Vec3 onGround(const env::Terrain& t, const Vec2& at) {
    return t.onGround(at.x, at.y);
}

/// The nest round the gun post at `at` facing `yaw`, and cover where the soldiers come in:
/// sandbag walls and crates 35 to 60 m out, a low wall and a few barrels.
void gunNest(Scene& s, GameObject& env, const env::Terrain& t, const std::string& name,
             const Vec2& at, float yaw) {
    GameObject& group = s.create(name, &env);
    GameObject& nest = gunner::buildNest(s);
    nest.setParent(&group);
    nest.transform().setPositionAndRotation(onGround(t, at), facing(yaw));
    struct Piece {
        enum Kind { Bags, Crate, Wall, Barrel } kind;
        float right, forward, turn, length;
    } const pieces[] = {
        {Piece::Bags, -14, 38, 10, 5},     {Piece::Bags, 12, 42, -8, 6},
        {Piece::Crate, -4, 48, 20, 1.2f},  {Piece::Crate, -3, 49.5f, 5, 1},
        {Piece::Wall, 22, 55, 80, 7},      {Piece::Bags, -26, 56, 30, 4},
        {Piece::Barrel, 6, 36, 0, 0},      {Piece::Barrel, 6.7f, 36.4f, 0, 0},
        {Piece::Crate, 28, 36, -15, 1.3f},
    };
    int n = 0;
    for (const Piece& p : pieces) {
        const Vec3 base = onGround(t, ahead(at, yaw, p.right, p.forward));
        const float turn = yaw + p.turn;
        const std::string id = name + " Cover " + std::to_string(n++);
        GameObject* g = nullptr;
        switch (p.kind) {
            case Piece::Bags:
                g = &env::sandbagWall(s, id, base, turn, p.length, 3);
                break;
            case Piece::Crate:
                g = &env::coverCrate(s, id, base, turn, p.length);
                break;
            case Piece::Wall:
                g = &env::lowWall(s, id, base, turn, p.length);
                break;
            case Piece::Barrel:
                g = &env::coverBarrel(s, id, base, {0.35f, 0.4f, 0.25f, 1});
                break;
        }
        g->setParent(&group, true);
    }
}

/// The sniper hide: side walls of sandbags, posts and a roof, and bags at the front corners
/// only: the cameras' sight rays aim at the feet, and a front wall would hide the sniper.
void sniperHide(Scene& s, GameObject& env, const env::Terrain& t) {
    GameObject& group = s.create("Sniper Hide", &env);
    const Vec2 at = kHide8;
    for (float x : {-1.7f, 1.7f})
        env::sandbagWall(s, "Hide Front", onGround(t, at + Vec2{x, 2.1f}), 0, 1.2f, 3)
            .setParent(&group, true);
    for (float x : {-2.3f, 2.3f})
        env::sandbagWall(s, "Hide Side", onGround(t, at + Vec2{x, 0.8f}), 90, 2.8f, 3)
            .setParent(&group, true);
    for (float x : {-1.9f, 1.9f})
        for (float z : {-0.8f, 2.1f})
            block(s, group, t, "Hide Post", at + Vec2{x, z}, 0, {0.14f, 2.4f, 0.14f}, kTimber,
                  "Wood", 0, look::Pattern::Planks);
    block(s, group, t, "Hide Roof", at + Vec2{0, 0.7f}, 2.4f, {4.4f, 0.12f, 3.4f}, kTimber, "Wood",
          0, look::Pattern::Planks);
}

/// The camera posts of mission 8 (poles the cameras sit on) and the guards' cover by them.
void cameraYard(Scene& s, GameObject& env, const env::Terrain& t) {
    GameObject& group = s.create("Camera Posts", &env);
    int n = 0;
    for (const Vec2& p : kCameraPosts) {
        const std::string id = std::to_string(n++);
        block(s, group, t, "Camera Pole " + id, p, 0, {0.25f, kCameraPostHeight, 0.25f}, kSteel,
              "Metal", 0, look::Pattern::Metal);
        block(s, group, t, "Camera Pole Foot " + id, p, 0, {0.8f, 0.3f, 0.8f}, kConcrete, "Stone");
    }
    n = 0;
    for (const Vec2& g : kGuardSpots) {
        // A low cover a step north of each guard, so they fight from behind it.
        env::sandbagWall(s, "Guard Cover " + std::to_string(n++), onGround(t, g + Vec2{0, -1.6f}),
                         0, 3, 3)
            .setParent(&group, true);
    }
    env::coverCrate(s, "Yard Crate", onGround(t, {110, -28}), 15, 1.2f).setParent(&group, true);
    env::coverCrate(s, "Yard Crate", onGround(t, {111.3f, -27.4f}), 40, 1).setParent(&group, true);
    env::fence(s, "Yard Fence", onGround(t, {85, -10}), onGround(t, {155, -10}))
        .setParent(&group, true);
}

/// The east road with its checkpoint (a booth, barrier posts and blocks beside the lanes) and
/// the wall the escaping cars drive into at its north end.
void road(Scene& s, GameObject& env, const env::Terrain& t) {
    GameObject& group = s.create("East Road", &env);
    env::road(s, "East Road Strip", onGround(t, {kRoadX, kRoadSouth}),
              onGround(t, {kRoadX, kRoadNorth}), kRoadWidth)
        .setParent(&group, true);
    const float side = kRoadWidth / 2 + 1.5f;
    block(s, group, t, "Checkpoint Booth", {kRoadX - side - 1.5f, kCheckpointZ}, 0,
          {2.5f, 2.6f, 2.5f}, kConcrete, "Stone");
    for (float dx : {-side, side}) {
        block(s, group, t, "Barrier Post", {kRoadX + dx, kCheckpointZ}, 0, {0.3f, 1.2f, 0.3f},
              kStripe, "Metal", 0, look::Pattern::Metal);
        env::lowWall(s, "Checkpoint Block", onGround(t, {kRoadX + dx, kCheckpointZ + 4}), 0, 3,
                     0.9f)
            .setParent(&group, true);
    }
    block(s, group, t, "Escape Wall", {kRoadX, kEscapeZ + 0.75f}, 0, {kRoadWidth + 8, 3, 1.5f},
          kConcrete, "Stone");
    for (float z : {-140.f, -30.f, 60.f, 120.f})
        env::tree(s, "Roadside Tree", onGround(t, {kRoadX + kRoadWidth / 2 + 6, z}), 7, int(z))
            .setParent(&group, true);
}

}  // namespace

void shapeGround(env::TerrainShape& shape) {
    const float h = shape.base;
    auto pad = [&](TerrainPad::Shape kind, Vec2 centre, Vec2 size, float blend) {
        shape.pads.push_back(
            {.shape = kind, .centre = centre, .size = size, .height = h, .blend = blend});
    };
    pad(TerrainPad::Shape::Circle, kNest5, {kNestPad, kNestPad}, 14);
    pad(TerrainPad::Shape::Circle, kNest19, {kNestPad, kNestPad}, 14);
    // The hide and the camera posts; the road with its verges. Pads and their blends stay
    // inside the area.
    pad(TerrainPad::Shape::Rectangle, {120, -50}, {36, 35}, 12);
    pad(TerrainPad::Shape::Rectangle, {kRoadX, 0}, {kRoadWidth / 2 + 3, 189}, 7);
}

void placeStarts(std::array<Place, 20>& starts) {
    starts[4] = {kNest5, 0};
    starts[8] = {kHide8, 0};
    starts[12] = {kCarStart, 0};
    starts[18] = {kNest19, 180};
}

void addGround(Scene& s, GameObject& env, const env::Terrain& terrain) {
    gunNest(s, env, terrain, "Gun Nest South", kNest5, 0);
    gunNest(s, env, terrain, "Gun Nest North", kNest19, 180);
    sniperHide(s, env, terrain);
    cameraYard(s, env, terrain);
    road(s, env, terrain);
}

void buildMissions(World& w) {
    buildGunPostMission(w, 5);
    buildCameraMission(w);
    buildChaseMission(w);
    buildGunPostMission(w, 19);
}

}  // namespace content::world::env2east

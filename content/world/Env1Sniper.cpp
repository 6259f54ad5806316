#include "content/world/Env1Sniper.h"

#include <string>

#include "content/env/Building.h"
#include "content/env/Cover.h"
#include "content/env/PropsScenery.h"
#include "content/soldiers/YardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavStatic.h"

namespace content::world::env1sniper {

namespace {

using namespace engine;

constexpr Color kTimber{0.42f, 0.3f, 0.18f, 1}, kCamouflage{0.3f, 0.36f, 0.2f, 1};
/// m above the hide's floor: a canopy on tall poles, clear of a man standing up.
constexpr float kRoofHeight = 3.2f;
constexpr Color kHay{0.78f, 0.68f, 0.38f, 1};
constexpr Color kRust{0.36f, 0.2f, 0.12f, 1}, kOlive{0.32f, 0.34f, 0.22f, 1};

/// Everything this area builds goes under the environment object, built active.
struct Builder {
    Scene& s;
    GameObject& env;
    const env::Terrain& terrain;

    Vec3 on(float x, float z, float lift = 0) const { return terrain.onGround(x, z, lift); }
    GameObject& own(GameObject& g) const {
        g.setParent(&env, true);
        return g;
    }
    GameObject& block(const std::string& name, const Vec3& centre, const Vec3& size,
                      const Color& color, const char* tag, look::Pattern pattern) const {
        GameObject& g = own(soldiers::yardBlock(s, name, centre, size, color, tag, 0, pattern, 1));
        // Posts, roofs and bales: the walking mesh goes round them, not over them.
        if (auto* nav = g.getComponent<NavStatic>()) nav->area = NavArea::NotWalkable;
        return g;
    }
};

/// A hide on the ridge's edge: a wall of sandbags below the scope's line, bags at its
/// sides, four posts and a canopy of timber under camouflage netting. The feet stand at `at`.
void hide(const Builder& b, const char* name, const Vec2& at) {
    const Vec3 feet = b.on(at.x, at.y);
    // The front bags stay well back from the flat top's edge: a sliver of floor between them
    // and the slope makes a walking-mesh polygon too thin to triangulate.
    b.own(env::sandbagWall(b.s, std::string(name) + " Front", feet + Vec3{0, 0, 1.5f}, 0, 4.2f));
    for (float x : {-2.3f, 2.3f})
        b.own(
            env::sandbagWall(b.s, std::string(name) + " Side", feet + Vec3{x, 0, 0.6f}, 90, 2.4f));
    for (float x : {-1.9f, 1.9f})
        for (float z : {-0.8f, 1.2f})
            b.block(std::string(name) + " Post", feet + Vec3{x, kRoofHeight / 2, z},
                    {0.14f, kRoofHeight, 0.14f}, kTimber, "Wood", look::Pattern::Planks);
    b.block(std::string(name) + " Roof", feet + Vec3{0, kRoofHeight + 0.06f, 0.35f},
            {4.4f, 0.12f, 3.0f}, kTimber, "Wood", look::Pattern::Planks);
    b.block(std::string(name) + " Netting", feet + Vec3{0, kRoofHeight + 0.17f, 0.35f},
            {4.8f, 0.1f, 3.4f}, kCamouflage, "Grass", look::Pattern::Dirt);
}

/// The farmstead: the house and the barn face the ridge across the yard.
void farm(const Builder& b) {
    env::BuildingSpec house;
    house.name = "Farmhouse";
    house.at = b.on(546, 216);
    house.width = 10;
    house.depth = 9;
    house.storeys = 2;
    house.roof = env::Roof::Pitched;
    house.openings = {{env::Side::Front, -2.5f, 0, true},  {env::Side::Front, 2.5f, 0, false},
                      {env::Side::Front, -2.5f, 1, false}, {env::Side::Front, 2.5f, 1, false},
                      {env::Side::Back, 0, 0, true},       {env::Side::Left, 0, 0, false}};
    b.own(*env::buildBuilding(b.s, house).root);

    env::BuildingSpec barn;
    barn.name = "Barn";
    barn.at = b.on(511, 217);
    barn.width = 12;
    barn.depth = 9;
    barn.storeyHeight = 4.5f;
    barn.roof = env::Roof::Pitched;
    barn.openings = {{env::Side::Front, 0, 0, true},
                     {env::Side::Back, 2, 0, true},
                     {env::Side::Right, 0, 0, false}};
    barn.wall = {0.55f, 0.22f, 0.16f, 1};
    barn.trim = {0.38f, 0.3f, 0.24f, 1};
    barn.roofColor = {0.35f, 0.36f, 0.38f, 1};
    barn.wallTag = "Wood";
    b.own(*env::buildBuilding(b.s, barn).root);

    env::BuildingSpec shed;
    shed.name = "Shed";
    shed.at = b.on(562, 196);
    shed.yaw = -90;
    shed.width = 6;
    shed.depth = 4;
    shed.openings = {{env::Side::Front, 0, 0, true}};
    shed.wall = {0.5f, 0.4f, 0.3f, 1};
    shed.wallTag = "Wood";
    b.own(*env::buildBuilding(b.s, shed).root);

    // The yard's fences, open towards the ridge and between the buildings.
    b.own(env::fence(b.s, "Yard Fence West", b.on(496, 184), b.on(496, 226)));
    b.own(env::fence(b.s, "Yard Fence East", b.on(568, 204), b.on(568, 228)));
    b.own(env::fence(b.s, "Yard Fence Back", b.on(520, 232), b.on(538, 232)));

    b.own(env::wreck(b.s, "Farm Truck", b.on(506, 199), 70, kRust));
    for (auto [x, z] : {std::pair{522.f, 206.f}, {524.f, 207.5f}, {552.f, 200.f}})
        b.block("Hay Bale", b.on(x, z, 0.55f), {1.8f, 1.1f, 1.2f}, kHay, "Grass",
                look::Pattern::Dirt);
    int i = 0;
    for (auto [x, z] : {std::pair{531.f, 221.f}, {532.f, 222.2f}, {558.f, 209.f}})
        b.own(env::coverBarrel(b.s, "Barrel " + std::to_string(i++), b.on(x, z), kOlive));
    b.own(env::coverCrate(b.s, "Yard Crate", b.on(540, 205), 15, 1.1f));
}

/// Cover between the ridge and the yard, where the soldiers stop to shoot at the hides (40 to
/// 45 m out), and on the yard's edge, where the friendly soldier holds.
void fieldCover(const Builder& b) {
    b.own(env::sandbagWall(b.s, "Field Sandbags West", b.on(516, 181), 10, 3.6f));
    b.own(env::sandbagWall(b.s, "Field Sandbags East", b.on(540, 179), -8, 3.6f));
    b.own(env::lowWall(b.s, "Field Wall", b.on(504, 182), 0, 6));
    b.own(env::coverCrate(b.s, "Field Crate", b.on(529, 176.5f), 30));
    b.own(env::coverCrate(b.s, "Field Crate", b.on(530.2f, 177.1f), 5, 0.8f, 0.85f));
    b.own(env::sandbagWall(b.s, "Yard Sandbags", b.on(532, 189), 0, 4.2f));
    b.own(env::wreck(b.s, "Burnt Car", b.on(552, 183), -20, {0.15f, 0.13f, 0.12f, 1}));
}

/// Trees round the farmstead and on the ridge's flanks frame the valley from the hides.
void trees(const Builder& b) {
    constexpr std::pair<float, float> kTrees[] = {
        {490, 196}, {488, 214}, {494, 234}, {575, 186}, {578, 214}, {560, 240},
        {530, 246}, {505, 248}, {470, 120}, {474, 150}, {584, 130}, {578, 150},
    };
    int seed = 0;
    for (auto [x, z] : kTrees) {
        b.own(env::tree(b.s, "Tree", b.on(x, z), 7 + float(seed % 3), seed));
        ++seed;
    }
}

}  // namespace

void shapeGround(env::TerrainShape& shape) {
    using Pad = env::TerrainPad;
    shape.pads.push_back({.shape = Pad::Shape::Rectangle,
                          .centre = kRidgeCentre,
                          .size = kRidgeHalf,
                          .height = kRidgeHeight,
                          .blend = kRidgeBlend});
    shape.pads.push_back({.shape = Pad::Shape::Rectangle,
                          .centre = kFarmCentre,
                          .size = kFarmHalf,
                          .height = kFarmHeight,
                          .blend = kFarmBlend});
}

void placeStarts(std::array<Place, 20>& starts) {
    starts[kHideAStart] = {kHideA, 0};
    starts[kHideBStart] = {kHideB, 0};
}

void addGround(Scene& s, GameObject& env, const env::Terrain& terrain) {
    const Builder b{s, env, terrain};
    hide(b, "Hide A", kHideA);
    hide(b, "Hide B", kHideB);
    farm(b);
    fieldCover(b);
    trees(b);
}

}  // namespace content::world::env1sniper

/*
 * Builds the training yard out of tagged boxes and, for the full scene, places the HUD and the
 * player rig in it. The level can be built alone, without a player; the full build runs the level
 * first and then adds the start point, HUD and rig in that order. Each box carries a surface tag
 * that the game reads at run time, for example to choose footsteps. Most sizes and places come
 * from the header's constants, which the tests also use to position the player.
 */
#include "content/training/TrainingGround.h"

#include <cmath>
#include <string>

#include "combat/AmmoPickup.h"
#include "combat/CombatNames.h"
#include "combat/HealthPickup.h"
#include "combat/WeaponPickup2.h"
#include "content/audio/SynthClips.h"
#include "content/look/Daylight.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigNames.h"
#include "content/rig/RigPool.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::training {

namespace {

using namespace engine;

constexpr float kFixedStep = 1.0f / 60;  ///< s: physics at 60 Hz
constexpr int kFrameRate = 30;           ///< frames a second
constexpr float kYard = 40;              ///< m, the walled square
constexpr float kWallHeight = 3;
// Without the lift a pad's top would coincide with the field's: the two would flicker when drawn,
// and a ray cast down could report either surface.
constexpr float kPadLift = 0.005f;  ///< m: pads lie just over the field

// Keeps a surface's tag and colour together, so that ground which looks like stone is also tagged
// as stone.
struct Surface {
    std::string_view tag;
    Color color;
};
constexpr Surface kGrass{game::tag::kGrass, {0.3f, 0.48f, 0.22f, 1}};
constexpr Surface kStone{game::tag::kStone, {0.55f, 0.55f, 0.53f, 1}};
constexpr Surface kWood{game::tag::kWood, {0.55f, 0.38f, 0.22f, 1}};
constexpr Surface kMetal{game::tag::kMetal, {0.45f, 0.5f, 0.55f, 1}};
constexpr Surface kGravel{game::tag::kGravel, {0.5f, 0.47f, 0.42f, 1}};
constexpr Surface kSand{game::tag::kSand, {0.8f, 0.72f, 0.5f, 1}};
constexpr Surface kDirt{game::tag::kDirt, {0.42f, 0.32f, 0.22f, 1}};

/// A solid box of `size` centred at `centre`, tagged with its surface.
GameObject& block(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                  const Surface& surface, const Quat& rotation = Quat::identity()) {
    GameObject& g = s.create(name);
    g.setTag(std::string(surface.tag));
    // The rotation turns the box about its centre, so a tilted box needs its centre worked out
    // first, as the ramp does.
    g.transform().setPositionAndRotation(centre, rotation);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = surface.color;
    g.addComponent<BoxCollider>();
    return g;
}

/// A floor pad from (x0, z0) to (x1, z1) whose top lies just over the field.
void pad(Scene& s, const char* name, float x0, float z0, float x1, float z1, const Surface& sf) {
    // The first corner must have the smaller x and z, or the size turns negative. The stone path
    // from (-2, -2) to (2, 10) gets its centre at (0, 4) and a size of 4 by 12. The slab is 0.1
    // thick, so lowering its centre by 0.05 leaves the top at kPadLift.
    block(s, name, {(x0 + x1) / 2, kPadLift - 0.05f, (z0 + z1) / 2}, {x1 - x0, 0.1f, z1 - z0}, sf);
}

void addLight(Scene& s) {
    look::addDaylight(s);
}

void addYard(Scene& s) {
    // The field is 4 m wider than the yard, so it reaches 2 m past the centre line of each wall
    // and leaves no gap at their feet.
    block(s, "Field", {0, -0.5f, 0}, {kYard + 4, 1, kYard + 4}, kGrass);
    const float h = kYard / 2;
    block(s, "Wall North", {0, kWallHeight / 2, h}, {kYard, kWallHeight, 0.5f}, kStone);
    block(s, "Wall South", {0, kWallHeight / 2, -h}, {kYard, kWallHeight, 0.5f}, kStone);
    block(s, "Wall East", {h, kWallHeight / 2, 0}, {0.5f, kWallHeight, kYard}, kStone);
    block(s, "Wall West", {-h, kWallHeight / 2, 0}, {0.5f, kWallHeight, kYard}, kStone);

    // The pads share one height, so they meet edge to edge and must not overlap: stone ends at z =
    // 10 where wood begins. The stone path starts behind the origin, so the player spawns on
    // stone.
    pad(s, "Stone Path", -2, -2, 2, 10, kStone);
    pad(s, "Wood Deck", -2, 10, 2, 16, kWood);
    pad(s, "Metal Plates", -2, 16, 2, 22, kMetal);
    pad(s, "Gravel Pad", 4, 0, 8, 8, kGravel);
    pad(s, "Sand Pit", 4, 8, 8, 15, kSand);
    pad(s, "Dirt Patch", -8, -2, -4, 8, kDirt);
}

void addStairs(Scene& s) {
    constexpr float width = 3;
    for (int i = 0; i < kStairSteps; ++i) {
        // Each step is a solid column from the field up to its tread, with nothing open beneath.
        // The first has its top at 0.17 and its centre at z = 4 + 0.3 * 0.5 = 4.15; the tenth has
        // them at 1.7 and 6.85.
        const float top = kStairRise * float(i + 1);
        const float z = kStairsZ + kStairRun * (float(i) + 0.5f);
        block(s, "Stair " + std::to_string(i + 1), {kStairsX, top / 2, z}, {width, top, kStairRun},
              kWood);
    }
    const float top = kStairRise * kStairSteps;
    // The steps end at z = 4 + 0.3 * 10 = 7. The landing is 4 m long, so its centre 2 m further on
    // makes it start right there, level with the last tread.
    const float z0 = kStairsZ + kStairRun * kStairSteps;
    block(s, "Stair Landing", {kStairsX, top / 2, z0 + 2}, {width, top, 4}, kWood);
}

void addRampAndTower(Scene& s) {
    // A ramp of about 19 degrees from the field up to the tower's floor.
    constexpr float z0 = -15, z1 = 5, width = 4, thick = 0.5f;
    const float rise = kTowerTop, run = z1 - z0;
    // A rise of 7 over a run of 20 gives about 19.3 degrees and a slope about 21.2 m long. The
    // angle is negated below because a positive turn about x would lower the +Z end, and the ramp
    // has to climb towards the tower.
    const float angle = std::atan2(rise, run) * mathf::kRad2Deg;
    const float length = std::sqrt(rise * rise + run * run);
    const Quat tilt = Quat::euler(-angle, 0, 0);
    const Vec3 normal = tilt * Vec3::up();
    // This is the middle of the walking surface, not of the box. Moving the box down its own
    // normal by half the thickness brings its top face onto the line from the field at z = -15 to
    // the tower's edge at z = 5, so there is no lip at either end.
    const Vec3 mid{kRampX, rise / 2, (z0 + z1) / 2};
    block(s, "Ramp", mid - normal * (thick / 2), {width, thick, length}, kStone, tilt);
    block(s, "Tower", {kRampX, kTowerTop / 2, z1 + 2}, {width, kTowerTop, 4}, kStone);
}

void addTunnel(Scene& s) {
    // Two side walls and a slab whose underside is kTunnelCeiling above the field.
    const float len = kTunnelZ1 - kTunnelZ0, zc = (kTunnelZ0 + kTunnelZ1) / 2;
    // The walls are 0.5 thick and centred 1.75 from the axis, so their inner faces leave 3 m of
    // clear width and their outer faces line up with the 4 m roof.
    block(s, "Tunnel Wall L", {kTunnelX - 1.75f, 0.9f, zc}, {0.5f, 1.8f, len}, kMetal);
    block(s, "Tunnel Wall R", {kTunnelX + 1.75f, 0.9f, zc}, {0.5f, 1.8f, len}, kMetal);
    // Half the slab's 0.7 thickness is added to the ceiling height, so the underside is at 1.1 and
    // the top at 1.8, flush with the walls.
    block(s, "Tunnel Roof", {kTunnelX, kTunnelCeiling + 0.35f, zc}, {4, 0.7f, len}, kMetal);
}

// Takes the point on the field where the crate stands and works upwards from it: the crate's
// centre is at 0.5 and the pickup's at 1 + 0.15 = 1.15, so the 0.3 m high box rests on the lid.
// Only the pickup is tagged usable; the crate is tagged as wood. The caller adds the component
// that decides what is given.
GameObject& pickup(Scene& s, const char* name, const Vec3& crate, const Color& color) {
    block(s, std::string(name) + " Crate", crate + Vec3{0, kCrateHeight / 2, 0},
          {0.8f, kCrateHeight, 0.8f}, kWood);
    GameObject& g = s.create(name);
    g.setTag(std::string(game::tag::kUsable));
    g.transform().setPosition(crate + Vec3{0, kCrateHeight + 0.15f, 0});
    g.transform().setLocalScale({0.35f, 0.3f, 0.35f});
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = color;
    g.addComponent<BoxCollider>();
    return g;
}

void addPickups(Scene& s) {
    auto& ammo = pickup(s, "Ammo Pickup", kAmmoCrate, {0.75f, 0.65f, 0.2f, 1})
                     .addComponent<game::AmmoPickup>();
    audio::SynthClips clips(s.engine().resources());
    ammo.pickupSound = clips.get("chime", synth::chime, 0);
    ammo.fullSound = clips.get("click", synth::click);
    auto& health = pickup(s, "Health Pickup", kHealthCrate, {0.85f, 0.2f, 0.2f, 1})
                       .addComponent<game::HealthPickup>();
    health.pickupSound = clips.get("chime", synth::chime, 1);
    health.fullSound = clips.get("click", synth::click);
    auto& rifle = pickup(s, "Rifle Pickup", kRifleCrate, {0.45f, 0.3f, 0.18f, 1})
                      .addComponent<game::WeaponPickup2>();
    // The number is a slot in the rig's inventory, so it has to stay in step with the rig's weapon
    // numbering.
    rifle.weaponNumber = rig::kRifleSlot;
    rifle.pickupSound = clips.get("reload", synth::reload, synth::Reload::Bolt);
}

}  // namespace

// Sets up everything except the player: no HUD, rig or start point. The object pool belongs to the
// level, so a caller that adds its own rig must not add another.
void buildLevel(Scene& s) {
    Engine& e = s.engine();
    // The mission scenes' clocks: physics at 60 Hz, drawn at 30 frames a second.
    e.time().setFixedDeltaTime(kFixedStep);
    e.time().setTargetFrameRate(kFrameRate);

    addLight(s);
    addYard(s);
    addStairs(s);
    addRampAndTower(s);
    addTunnel(s);
    addPickups(s);
    rig::addObjectPool(s);
}

// The start object and the rig are both placed at kStart, and the rig also receives the object
// itself. Moving the spawn therefore means changing the constant, not one of the two calls.
void build(Scene& s) {
    buildLevel(s);
    GameObject& start = s.create("Player Start Point");
    start.transform().setPosition(kStart);
    const rig::RigHud hud = rig::buildRigHud(s);
    rig::buildPlayerRig(s, hud, kStart, 0, &start);
}

void registerScenes(SceneRegistry& registry) {
    // The registry gets the builder under the scene's name. A death loads the scene again, so the
    // builder must create everything anew and keep nothing from an earlier run.
    registry.add(std::string(kScene), build);
}

}  // namespace content::training

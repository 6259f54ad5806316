/*
 * Builds a straight walkway between two drops of different depth, with three pickups in line ahead
 * of the player. Positions are derived from the header's constants, so the layout and the tests
 * that measure it move together. The scenery and pickups come first, then the object pool, the HUD
 * and finally the rig, which needs the HUD. The rig spawns at the origin with a yaw of 0, looking
 * along the line of pickups.
 */
#include "content/training/PickupLane.h"

#include <string>

#include "combat/AmmoPickup.h"
#include "combat/CombatNames.h"
#include "combat/HealthPickup.h"
#include "combat/WeaponPickup2.h"
#include "content/audio/SynthClips.h"
#include "content/look/Daylight.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/rig/RigWeapons.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::training {

namespace {

using namespace engine;

constexpr float kLaneBack = 3, kWallDepth = 0.5f, kWallHeight = 3;
constexpr float kGroundSpan = 40;  ///< m of ground beyond each ledge
constexpr float kFrameRate = 30, kFixedStep = 1.0f / 60;

GameObject& block(Scene& s, const char* name, const Vec3& centre, const Vec3& size,
                  std::string_view tag, const Color& color) {
    GameObject& g = s.create(name);
    g.setTag(std::string(tag));
    g.transform().setPosition(centre);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = color;
    g.addComponent<BoxCollider>();
    return g;
}

/// A pickup box on the reach ray's line, `ahead` m from the spawn.
GameObject& pickup(Scene& s, const char* name, float ahead, const Color& color) {
    GameObject& g = s.create(name);
    g.setTag(std::string(game::tag::kUsable));
    // The position is the centre of the box, so the ray at 1.89 m meets its middle: with a height
    // of 0.3 the box spans 1.74 to 2.04 m.
    g.transform().setPosition({0, kReachHeight, ahead});
    g.transform().setLocalScale({0.35f, 0.3f, 0.35f});
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = color;
    g.addComponent<BoxCollider>();
    return g;
}

void addLane(Scene& s) {
    look::addDaylight(s, {.fogStart = 40, .fogEnd = 160});

    // The walkway is the top of a tower that reaches the lower ground on the left.
    const float length = kWeaponAhead + kLaneBack;
    // The lane runs from 3 m behind the spawn to the wall 10 m ahead: its length is 13 and its
    // middle (10 - 3) / 2 = 3.5.
    const float mid = (kWeaponAhead - kLaneBack) / 2;
    // Centred at y = -30 with a height of 60, the tower has its top at 0 and its foot at -60,
    // level with the left ground.
    block(s, "Lane", {0, -kLeftDrop / 2, mid}, {2 * kLaneHalfWidth, kLeftDrop, length},
          game::tag::kStone, {0.55f, 0.55f, 0.53f, 1});
    // Half the wall's depth is added to its centre, so the front face, not the middle, stands at
    // 10 m.
    block(s, "End Wall", {0, kWallHeight / 2, kWeaponAhead + kWallDepth / 2},
          {2 * kLaneHalfWidth, kWallHeight, kWallDepth}, game::tag::kStone,
          {0.5f, 0.48f, 0.45f, 1});
    // 2 + 40 / 2 = 22, so each ground slab begins at the lane's side and leaves no gap to fall
    // through. The extra -0.5 in the heights is half the slab's thickness, which puts the tops
    // exactly at -32 and -60.
    const float groundX = kLaneHalfWidth + kGroundSpan / 2;
    block(s, "Right Ground", {groundX, -kRightDrop - 0.5f, mid}, {kGroundSpan, 1, kGroundSpan},
          game::tag::kDirt, {0.42f, 0.32f, 0.22f, 1});
    block(s, "Left Ground", {-groundX, -kLeftDrop - 0.5f, mid}, {kGroundSpan, 1, kGroundSpan},
          game::tag::kGrass, {0.3f, 0.48f, 0.22f, 1});
}

void addPickups(Scene& s) {
    audio::SynthClips clips(s.engine().resources());
    auto& ammo = pickup(s, "Ammo Pickup", kAmmoAhead, {0.75f, 0.65f, 0.2f, 1})
                     .addComponent<game::AmmoPickup>();
    ammo.pickupSound = clips.get("chime", synth::chime, 0);
    ammo.fullSound = clips.get("click", synth::click);
    auto& health = pickup(s, "Health Pickup", kHealthAhead, {0.85f, 0.2f, 0.2f, 1})
                       .addComponent<game::HealthPickup>();
    health.pickupSound = clips.get("chime", synth::chime, 1);
    health.fullSound = clips.get("click", synth::click);
    // Against the wall: its back face touches the wall's front.
    auto& smg = pickup(s, "MP 40 Pickup", kWeaponAhead - 0.175f, {0.2f, 0.2f, 0.22f, 1})
                    .addComponent<game::WeaponPickup2>();
    // This is an index into the inventory's weapon slots, and the rig starts without the weapon in
    // that slot.
    smg.weaponNumber = rig::kSmgSlot;
    smg.pickupSound = clips.get("reload", synth::reload, synth::Reload::Bolt);
}

}  // namespace

void buildPickupLane(Scene& s) {
    s.engine().time().setFixedDeltaTime(kFixedStep);
    s.engine().time().setTargetFrameRate(kFrameRate);
    addLane(s);
    addPickups(s);
    rig::addObjectPool(s);
    // The HUD has to exist before the rig, which is built with a reference to it.
    const rig::RigHud hud = rig::buildRigHud(s);
    rig::buildPlayerRig(s, hud, {0, 0, 0}, 0);
}

void registerPickupLane(SceneRegistry& registry) {
    registry.add(std::string(kPickupLane), buildPickupLane);
}

}  // namespace content::training

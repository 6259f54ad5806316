/*
 * Turns rows of weapon definitions into scene objects under one holder and enters each in the
 * player's inventory at its slot. For a row that passes the slot checks, the weapon's behaviour
 * component is created first and filled with the row's numbers and sounds. The model is built
 * next, from the hip position held in that component, and its parts are handed back to the same
 * component. A template for the dropped weapon comes last. The inventory and the components refer
 * to one another by plain pointers, so the inventory has to outlive the weapons.
 */
#include "content/rig/RigWeapons.h"

#include <string>

#include "combat/CombatNames.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPickup2.h"
#include "content/audio/SynthClips.h"
#include "content/rig/RigWeaponAnims.h"
#include "content/rig/RigNames.h"
#include "content/rig/RigWeaponModels.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"

namespace content::rig {

namespace {

using namespace engine;

// Sorts models into two size classes, which decide both the drop box and the animator controller.
// Knife, grenade and bare hands count as pistol-sized; a model missing from this list, the bow
// included, is treated as a long gun.
bool pistolGrip(Model m) {
    return m == Model::Pistol || m == Model::Revolver || m == Model::DualPistol ||
           m == Model::Knife || m == Model::Grenade || m == Model::Hands;
}

constexpr float kDropMass = 2;  ///< kg of a thrown-out weapon

/// "<weapon> Pickup": what a drop throws out, a box of the weapon's size that the reach ray
/// picks up as the weapon.
GameObject& dropTemplate(Scene& s, const WeaponDef& def) {
    const Vec3 size = pistolGrip(def.model) ? Vec3{0.06f, 0.15f, 0.28f} : Vec3{0.08f, 0.2f, 0.9f};
    GameObject& t = s.createTemplate(def.name + std::string(kPickupSuffix));
    t.setTag(std::string(game::tag::kUsable));
    t.addComponent<BoxCollider>().setSize(size);
    t.addComponent<Rigidbody>().setMass(kDropMass);
    // The slot doubles as the pickup's number, so it must match the weapon's index in weaponOrder.
    t.addComponent<game::WeaponPickup2>().weaponNumber = def.slot;
    auto& mr = s.create("Mesh", &t).addComponent<MeshRenderer>(PrimitiveType::Box);
    // The scale goes on the child, so the root that carries the collider and the body keeps its
    // own scale, while box and collider share one size.
    mr.gameObject().transform().setLocalScale(size);
    mr.material().color = {0.16f, 0.16f, 0.17f, 1};
    return t;
}

constexpr float kSmokeForward = 0.15f;  ///< m ahead of the eye where smoke placement begins
constexpr float kTracerStart = 2.5f;    ///< m along the shot where a tracer appears

/// The row's ammunition, inventory, fire and motion values.
void applyValues(game::WeaponBehavior& w, const WeaponDef& def) {
    w.haveWeapon = def.held;
    w.ammo = def.ammo;
    // The clip is filled on top of the reserve, not out of it: the LUGER row starts with 8 + 32 =
    // 40 rounds.
    w.bulletsLeft = def.bulletsPerClip;
    w.bulletsPerClip = def.bulletsPerClip;
    // Zero stands for a whole clip: the LUGER row gives 8 per reload step, while the shotgun's 1
    // is kept and loads shell by shell.
    w.bulletsToReload = def.bulletsToReload > 0 ? def.bulletsToReload : def.bulletsPerClip;
    w.maxAmmo = def.maxAmmo;
    w.AmmoToRefil = def.ammoToRefil;
    w.doReload = def.doReload;
    w.reloadTime = def.reloadTime;
    w.unarmed = def.unarmed;
    w.fireRate = def.fireRate;
    w.semiAuto = def.semiAuto;
    w.fireModeSelectable = def.fireModeSelectable;
    w.burstAndAuto = def.burstAndAuto;
    w.damage = def.damage;
    w.range = def.range;
    w.shotSpread = def.shotSpread;
    w.projectileCount = def.projectileCount;
    w.projectilePoolIndex = def.projectile;
    w.projectileForce = def.projectileForce;
    // Needs both a release trigger and a pooled projectile: the bow qualifies, the RPG does not
    // because it fires on the press.
    w.pullProjectileForce = def.fireOnRelease && def.projectile != 0;
    w.fireOnRelease = def.fireOnRelease;
    w.meleeSwingDelay = def.meleeSwingDelay;
    // The unarmed test matters because that row leaves offhandMelee at its default of true; a
    // weapon with a swing delay already strikes with its main attack.
    w.offhandMeleeAttack = def.offhandMelee && !def.unarmed && def.meleeSwingDelay == 0;
    w.zoomFOV = def.zoomFOV;
    w.canZoom = !def.unarmed && def.model != Model::Grenade;
    w.PistolSprintAnim = def.pistolSprint;
    w.spawnShell = def.shell != 0;
    w.shellRBPoolIndex = def.shell;
    w.useBarrelSmoke = def.barrelSmoke > 0;
    w.barrelSmokeDuration = def.barrelSmoke;
    w.barrelSmokeShots = 3;  // a short burst before the barrel smokes
    w.useLight = def.flashlight;
    w.kickUp = def.kickUp;
    w.kickSide = def.kickSide;
    w.tpWeaponAnimType = def.tpWeaponAnimType;
    w.shadeWeapon = true;  // the booth's roof and the walls shade the weapon
    // Tracers are kept to raycast guns: a pooled projectile is itself visible in flight, and
    // blades and fists send nothing out.
    w.useTracers = def.projectile == 0 && def.meleeSwingDelay == 0 && !def.unarmed;
}

/// The weapon's sounds: the audio module's shot of its class, and the reload, click and
/// ready sounds of its kind.
void applySounds(game::WeaponBehavior& w, const WeaponDef& def, audio::SynthClips& clips) {
    using synth::Reload;
    // The shotgun's reload repeats per shell, so its step sound is a shell going in and its last
    // sound the bolt; other models use magazine out, then magazine in.
    const bool shells = def.model == Model::Shotgun;
    w.fireSnd = clips.get("shot", synth::shot, def.sound);
    w.meleeSnd = clips.get("shot", synth::shot, synth::Weapon::Melee);
    w.reloadSnd =
        clips.get("reload", synth::reload, shells ? Reload::ShellInsert : Reload::MagazineOut);
    w.reloadLastSnd =
        clips.get("reload", synth::reload, shells ? Reload::Bolt : Reload::MagazineIn);
    w.noammoSnd = clips.get("click", synth::click);
    w.readySnd = clips.get("reload", synth::reload, Reload::Bolt);
    w.pullSnd = clips.get("reload", synth::reload, Reload::Bolt);
    if (def.model == Model::BattleRifle)
        w.fireSndM1GrandFinalRoundSound = clips.get("chime", synth::chime, 2);
}

/// The model's parts the weapon's code drives, and where its smoke and tracers start.
void applyParts(game::WeaponBehavior& w, const WeaponModelParts& m) {
    w.weaponMesh = m.mesh;
    w.muzzleFlash = m.muzzleFlash;
    w.muzzleLightObj = m.muzzleLight;
    w.shotOrigin = m.shotOrigin;
    w.muzzleSmokeParticles = m.muzzleSmoke;
    w.barrelSmokeParticles = m.barrelSmoke;
    w.shellEjectPosition = m.shellEject;
    // Appended in the model's order, which is the order a staged reload shows them in; calling
    // this twice on one weapon would list the rounds twice.
    for (engine::GameObject* r : m.rounds)
        w.RevolverBullet.push_back(r);
    w.HMG2Barrel = m.spinBarrel;
    w.Rocket = m.rocket;
    w.ShootgunBullet = m.handShell;
    w.shellPos = m.clipPos;
    w.clip = m.clipTemplate;
    w.lightBaseObj = m.lightBase;
    w.lightConeMesh = m.lightCone;
    w.spot = m.spot;
    w.point = m.point;
    w.DualGun_MuzzleLeftPos = m.leftMuzzle;
    w.DualGun_MuzzleRightPos = m.rightMuzzle;
    w.DualGun_ShellLeftPos = m.leftShell;
    w.DualGun_ShellRightPos = m.rightShell;
    w.smokeForward = kSmokeForward;
    // Placement already begins kSmokeForward ahead of the eye, so that distance is taken off here
    // to avoid counting it twice: a muzzle 0.75 m ahead leaves an offset of 0.6 m.
    const Vec3 fromEye = m.muzzleFromEye - Vec3{0, 0, kSmokeForward};
    w.muzzleSmokeOffset = fromEye;
    w.barrelSmokeOffset = fromEye;
    w.tracerOffset = fromEye;
    w.tracerDist = kTracerStart;
    w.tracerSwimDist = kTracerStart;
}

// The order of steps matters: the behaviour must exist before the model is built, since its hip
// position is an input, and the parts can be applied only once the model has returned them.
GameObject& weapon(Scene& s, GameObject& holder, const WeaponDef& def,
                   game::PlayerWeapons& inventory) {
    GameObject& g = s.create(def.name, &holder);
    auto& w = g.addComponent<game::WeaponBehavior>();
    applyValues(w, def);
    audio::SynthClips clips(s.engine().resources());
    applySounds(w, def, clips);
    w.playerWeapons = &inventory;
    g.addComponent<Animator>().setRuntimeAnimatorController(
        weaponController(pistolGrip(def.model), def.reloadTime));
    // applyValues leaves the hip position alone, so the model is fitted to the behaviour's own
    // defaults, not to anything in the row.
    const WeaponModelParts parts =
        buildWeaponModel(s, g, def, {w.unzoomXPosition, w.unzoomYPosition, w.unzoomZPosition});
    applyParts(w, parts);
    w.weaponDropObj = &dropTemplate(s, def);
    return g;
}

}  // namespace

// Compares whole names, case included, and looks only in kRigWeapons, so rows passed to addWeapons
// from another table are not found. The result points into that constant table and stays valid for
// the whole run.
const WeaponDef* findWeapon(std::string_view name) {
    for (const WeaponDef& def : kRigWeapons)
        if (name == def.name) return &def;
    return nullptr;
}

void addWeapons(Scene& s, GameObject& holder, game::PlayerWeapons& inventory,
                std::span<const WeaponDef> weapons) {
    // Sized before the loop so that slots can be filled in any order. Slots without a row, such as
    // 8 or 9, stay null, and readers of weaponOrder must allow for that. Entries from an earlier
    // call survive and count as taken.
    inventory.weaponOrder.resize(kWeaponSlots);
    for (const WeaponDef& def : weapons) {
        // Must come before the cast to size_t below, which would turn a negative slot into a huge
        // index.
        if (def.slot < 0 || def.slot >= kWeaponSlots) {
            s.engine().log().warning("rig weapons: '{0}' has slot {1}, outside 0..{2}; left out",
                                     def.name, def.slot, kWeaponSlots - 1);
            continue;
        }
        // A reference into the vector, held while the weapon is built, so nothing in that step may
        // resize weaponOrder.
        auto& entry = inventory.weaponOrder[size_t(def.slot)];
        // The first row to claim a slot keeps it; the check runs before building, so a rejected
        // row leaves no object behind.
        if (entry) {
            s.engine().log().warning("rig weapons: '{0}' wants slot {1}, held by '{2}'; left out",
                                     def.name, def.slot, entry->name());
            continue;
        }
        entry = &weapon(s, holder, def, inventory);
    }
}

}  // namespace content::rig

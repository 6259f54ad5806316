#include "content/rig/RigWeapons.h"

#include "combat/CombatNames.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPickup2.h"
#include "content/rig/RigNames.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace content::rig {

namespace {

using namespace engine;

constexpr Vec3 kInHand{0.16f, -0.15f, 0.42f};  ///< m from the pivot: right, down, ahead
constexpr float kDropMass = 2;                 ///< kg of a thrown-out weapon

/// "<weapon> Pickup": what a drop throws out, a box the reach ray picks up as the weapon.
GameObject& dropTemplate(Scene& s, const WeaponDef& def) {
    GameObject& t = s.createTemplate(def.name + std::string(kPickupSuffix));
    t.setTag(std::string(game::tag::kUsable));
    t.addComponent<BoxCollider>().setSize(def.size);
    t.addComponent<Rigidbody>().setMass(kDropMass);
    t.addComponent<game::WeaponPickup2>().weaponNumber = def.slot;
    auto& mr = s.create("Mesh", &t).addComponent<MeshRenderer>(PrimitiveType::Box);
    mr.gameObject().transform().setLocalScale(def.size);
    mr.material().color = def.color;
    return t;
}

GameObject& weapon(Scene& s, GameObject& pivot, const WeaponDef& def) {
    GameObject& g = s.create(def.name, &pivot);
    g.transform().setLocalPosition(kInHand);
    auto& w = g.addComponent<game::WeaponBehavior>();
    w.haveWeapon = def.held;
    w.ammo = def.ammo;
    w.bulletsLeft = def.bulletsPerClip;
    w.bulletsPerClip = def.bulletsPerClip;
    w.maxAmmo = def.maxAmmo;
    w.AmmoToRefil = def.ammoToRefil;
    w.tpWeaponAnimType = def.tpAnimType;
    GameObject& mesh = s.create("Mesh", &g);
    mesh.transform().setLocalScale(def.size);
    auto& mr = mesh.addComponent<MeshRenderer>(PrimitiveType::Box);
    mr.material().color = def.color;
    mr.shadowCasting = ShadowCasting::Off;
    w.weaponDropObj = &dropTemplate(s, def);
    return g;
}

}  // namespace

void addWeapons(Scene& s, GameObject& pivot, game::PlayerWeapons& inventory,
                std::span<const WeaponDef> weapons) {
    inventory.weaponOrder.resize(kWeaponSlots);
    for (const WeaponDef& def : weapons) {
        if (def.slot < 0 || def.slot >= kWeaponSlots) {
            s.engine().log().warning("rig weapons: '{0}' has slot {1}, outside 0..{2}; left out",
                                     def.name, def.slot, kWeaponSlots - 1);
            continue;
        }
        auto& entry = inventory.weaponOrder[size_t(def.slot)];
        if (entry) {
            s.engine().log().warning("rig weapons: '{0}' wants slot {1}, held by '{2}'; left out",
                                     def.name, def.slot, entry->name());
            continue;
        }
        entry = &weapon(s, pivot, def);
    }
}

}  // namespace content::rig

#include "content/rig/RigWeapons.h"

#include <string>

#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/audio/SynthClips.h"
#include "content/rig/RigWeaponAnims.h"
#include "content/rig/RigWeaponModels.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace content::rig {

namespace {

using namespace engine;

bool pistolGrip(Model m) {
    return m == Model::Pistol || m == Model::Revolver || m == Model::DualPistol ||
           m == Model::Knife || m == Model::Grenade || m == Model::Hands;
}

/// The row's ammunition, inventory and motion values.
void applyValues(game::WeaponBehavior& w, const WeaponDef& def) {
    w.haveWeapon = def.held;
    w.ammo = def.ammo;
    w.bulletsLeft = def.bulletsPerClip;
    w.bulletsPerClip = def.bulletsPerClip;
    w.bulletsToReload = def.bulletsToReload > 0 ? def.bulletsToReload : def.bulletsPerClip;
    w.maxAmmo = def.maxAmmo;
    w.AmmoToRefil = def.ammoToRefil;
    w.doReload = def.doReload;
    w.unarmed = def.unarmed;
    w.fireRate = def.fireRate;
    w.meleeSwingDelay = def.meleeSwingDelay;
    w.zoomFOV = def.zoomFOV;
    w.canZoom = !def.unarmed && def.model != Model::Grenade;
    w.shellRBPoolIndex = def.shell;
}

GameObject& weapon(Scene& s, GameObject& holder, const WeaponDef& def) {
    GameObject& g = s.create(def.name, &holder);
    auto& w = g.addComponent<game::WeaponBehavior>();
    applyValues(w, def);
    g.addComponent<Animator>().setRuntimeAnimatorController(holderController(pistolGrip(def.model)));
    const WeaponModelParts parts = buildWeaponModel(s, g, def);
    parts.mesh->addComponent<Animator>().setRuntimeAnimatorController(modelController(def.reloadTime));
    return g;
}

}  // namespace

const WeaponDef* findWeapon(std::string_view name) {
    for (const WeaponDef& def : kRigWeapons)
        if (name == def.name) return &def;
    return nullptr;
}

void addWeapons(Scene& s, GameObject& holder, game::PlayerWeapons& inventory,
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
        entry = &weapon(s, holder, def);
    }
}

}  // namespace content::rig

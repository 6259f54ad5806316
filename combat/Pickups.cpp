/*
 * Plays a pickup's sound where it lies, picks which held weapon makes way for a new one, and keeps
 * a pickup from colliding with the player. The weapon rule either edits the haveWeapon and
 * dropWillDupe flags directly or hands the slot to DropWeapon.
 */
#include "combat/Pickups.h"

#include <algorithm>

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace game::pickups {

void playAt(engine::Component& at, const std::shared_ptr<const engine::AudioClip>& clip,
            float volume) {
    if (!clip) return;
    if (auto* audio = at.engine().system<engine::AudioSystem>())
        audio->playClipAtPoint(clip, at.transform().position(), volume);
}

namespace {

// Searches from the current slot to the end, then again from slot 0. With current slot 3 of 6,
// slots 3, 4 and 5 are tried first, then 0 onwards. A negative current slot counts as 0, and -1
// means nothing held can go.
int droppableSlot(const PlayerWeapons& inv) {
    const int n = int(inv.weaponOrder.size());
    auto droppable = [&inv](int slot) {
        const WeaponBehavior* c = inv.behaviourAt(slot);
        return c && c->haveWeapon && c->droppable;
    };
    for (int slot = std::max(inv.currentWeapon, 0); slot < n; ++slot)
        if (droppable(slot)) return slot;
    for (int slot = 0; slot < n; ++slot)
        if (droppable(slot)) return slot;
    return -1;
}

}  // namespace

void makeRoom(PlayerWeapons& inv, WeaponBehavior& incoming, bool removeOnUse, int& weaponToDrop) {
    int out = inv.currentWeapon;
    WeaponBehavior* w = inv.behaviourAt(out);
    bool dupe = w && w->dropWillDupe;
    if (!w || !w->droppable) {
        // A slot chosen for an earlier pickup may be gone since; with nothing droppable held
        // nothing is let go.
        const int slot = droppableSlot(inv);
        if (slot < 0) return;
        weaponToDrop = out = slot;
        w = inv.behaviourAt(out);
        dupe = false;
    }
    // Letting go passes the duplicate mark on: the old weapon loses it and the incoming one gains
    // it, so that one is let go of in its turn too.
    if (!removeOnUse || incoming.dropWillDupe || dupe) {
        w->haveWeapon = false;
        w->dropWillDupe = false;
        incoming.dropWillDupe = true;
    } else {
        inv.DropWeapon(out);
    }
}

void ignorePlayer(engine::GameObject& pickup, CameraControl* cc) {
    if (!cc || !cc->playerObj || !cc->playerObj->activeInHierarchy()) return;
    auto* capsule = cc->playerObj->getComponent<engine::CapsuleCollider>();
    auto* mine = pickup.getComponent<engine::Collider>();
    // The ignored pair is registered with the physics world, so both colliders must already be in
    // one.
    if (!capsule || !mine || !capsule->world() || !mine->world()) return;
    capsule->world()->ignoreCollision(*capsule, *mine);
}

}  // namespace game::pickups

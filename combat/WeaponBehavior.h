// One of the player's weapons (on each weapon object of the inventory). For now its
// inventory flags, ammunition counts and the zoom, crosshair, melee and block values the
// rig reads; firing, reload and the weapon's motion come with the weapons.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace game {

class WeaponBehavior : public engine::Behaviour<WeaponBehavior> {
public:
    // Inventory flags.
    bool haveWeapon = false;
    bool cycleSelect = true;
    bool droppable = true;
    bool addsToTotalWeaps = true;
    bool dropWillDupe = false;
    int weaponNumber = 0;  ///< slot in the inventory order, set by the inventory at start
    bool NoSlowMoForThisWeapon = false;

    // Ammunition.
    int ammo = 150;           ///< reserve rounds
    int bulletsLeft = 0;      ///< rounds in the clip
    int bulletsPerClip = 30;  ///< clip size
    int bulletsToReload = 50;
    int maxAmmo = 999;    ///< reserve limit (pickups)
    int AmmoToRefil = 0;  ///< reserve an ammunition pickup sets
    bool doReload = true;
    bool unarmed = false;  ///< the empty-hands slot

    // Timing and state the rig reads.
    float fireRate = 0.097f;     ///< s between shots
    float shootStartTime = -16;  ///< s, the last shot
    bool shooting = false;
    bool lastReload = false;    ///< the last step of a reload runs
    float meleeSwingDelay = 0;  ///< 0: not a melee weapon
    bool meleeActive = false;
    bool swingSide = false;
    bool fireOnReleaseState = false, pullAnimState = false, releaseAnimState = false;
    float fireHoldTimer = 0, fireHoldMult = 0;

    // Zoom, crosshair and block values.
    bool canZoom = true;
    bool zoomIsBlock = false;
    bool canJumpZoom = false;  ///< jumping is allowed while aiming
    bool hitCancelsBlock = true;
    float blockDefenseAmt = 0.5f;  ///< share of damage a block absorbs, 0..1
    float blockCoverage = 0.45f;   ///< least cosine between facing and attacker
    bool onlyBlockMelee = false;
    std::shared_ptr<const engine::AudioClip> blockSound;  ///< a blocked hit; optional
    float zoomFOV = 55;                                   ///< degrees while aiming
    float zoomSensitivity = 0.3f;
    bool showAimingCrosshair = true;
    bool showZoomedCrosshair = false;
    int tpWeaponAnimType = 0;

    static void reflect(engine::Reflector<WeaponBehavior>& r);

    /// Aborts a pull or hold of a fire-on-release weapon.
    void CancelWeaponPull(bool neutralAnim);
    bool isMelee() const { return meleeSwingDelay != 0; }
};

}  // namespace game

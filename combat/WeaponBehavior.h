// One of the player's weapons (on each weapon object of the inventory). For now its
// inventory flags, ammunition counts and the zoom, crosshair, melee and block values the
// rig reads; firing, reload and the weapon's motion come with the weapons.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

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

    // Timing the sights and the pivot read.
    float readyTimeAmt = 0;         ///< s after switch-in before the weapon can fire or aim
    float recoveryTime = 0;         ///< s, game clock: the weapon left the sprint pose
    float recoveryTimeAmt = 0.4f;   ///< s after recoveryTime before it can fire
    float reloadLastStartTime = 0;  ///< s, game clock
    float reloadLastTime = 1.2f;    ///< s, the last-round window
    float pullBackAmt = 0;          ///< units of pull-back while a fire-on-release is held
    float randZkick = 0;            ///< degrees of roll kick while shooting

    // Pose, sway and zoom values of the sights and the pivot (units are local units of the
    // weapon's parent; angles degrees).
    float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f;
    int verticalDZUpper = 31, verticalDZLower = 12, horizontalDZ = 48;  ///< dead-zone window
    bool shootFromBlock = false;
    float zoomFOVTp = 0, zoomFOVDz = 53;
    float unzoomXPosition = -0.02f, unzoomYPosition = 0.0127f, unzoomZPosition = 0;
    float zoomXPosition = -0.07f, zoomYPosition = 0.032f, zoomZPosition = 0;
    float backstabXPosition = -0.07f, backstabYPosition = 0.032f, backstabZPosition = 0;
    float crouchWalkYPosition = -0.01f, crouchYPosition = -0.005f, crouchXPosition = -0.005f;
    float walkYPosition = -0.008f;
    float sprintXPosition = 0.075f, sprintYPosition = 0.0075f, sprintZPosition = 0;
    engine::Vec3 walkBobAngles = engine::Vec3::one(), walkBobPosition = engine::Vec3::one();
    engine::Vec3 sprintBobAngles = engine::Vec3::one(), sprintBobPosition = engine::Vec3::one();
    engine::Vec3 zoomBobAngles = engine::Vec3::one(), zoomBobPosition = engine::Vec3::one();
    engine::Vec3 crouchBobAngles = engine::Vec3::one(), crouchBobPosition = engine::Vec3::one();
    engine::Vec3 proneBobAngles = engine::Vec3::one(), proneBobPosition = engine::Vec3::one();
    float swayAmountUnzoomed = 1, swayAmountZoomed = 1;
    float idleSwayAmt = 1, swimIdleSwayAmt = 1, zoomIdleSwayAmt = 1;
    float strafeSideUnzoom = 0.5f, strafeSideZoom = 0.2f, strafeSideSprint = 0.2f;

    // Shells.
    int shellRBPoolIndex = 0;       ///< pool registry index of the shell
    float shellRotateUp = 0.25f;    ///< spin of an ejected shell about its right axis
    float shellRotateSide = 0.25f;  ///< spin about its up axis
    int shellDuration = 5;          ///< s an ejected shell stays out

    static void reflect(engine::Reflector<WeaponBehavior>& r);

    /// Aborts a pull or hold of a fire-on-release weapon.
    void CancelWeaponPull(bool neutralAnim);
    bool isMelee() const { return meleeSwingDelay != 0; }
};

}  // namespace game

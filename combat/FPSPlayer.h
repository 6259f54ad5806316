// The player soldier on foot: hit points and the links to the rig's other components, and
// the per-frame bookkeeping that is not movement, look or weapon handling: bullet time and
// the fixed step, the aim (zoom) state, regeneration, hunger and thirst, the hit marker and
// crosshair, and the reach ray that picks up items, drives the mission devices and shows the
// weapon-pickup panel. Damage, pain and death: FPSPlayer_damage.cpp.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "combat/CombatNames.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Sprite.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class AIR;
class CameraControl;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class LevelLoadFade;
class NPCRegistry;
class PainFade;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponBehavior;
class WeaponEffects;
class WeaponPickup2;
class WeaponPivot;

class FPSPlayer : public engine::Behaviour<FPSPlayer> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr int kWaveGameType = 2;         ///< "Game Type" that shows the wave HUD
    static constexpr const char* kDieName = "Die";  ///< sent to the player's object at death
    static constexpr const char* kDisableTextName = "DisableText";
    static constexpr const char* kPickupWeaponButtonName = "PickupWeaponButton";
    static constexpr const char* kRunOrWalkName = "RunOrWalk";

    // Limits and timings.
    static constexpr float kDeadBelow = 1;               ///< hit points; below: dead
    static constexpr float kHitMarkerTime = 0.3f;        ///< s the hit marker shows
    static constexpr float kCrosshairDelay = 0.2f;       ///< s after aiming ends
    static constexpr float kPickupTextTime = 2;          ///< s the pickup text shows
    static constexpr float kSprintReachDelay = 0.4f;     ///< s after a run before the reach ray
    static constexpr float kMoveCommandInterval = 0.5f;  ///< s between NPC move orders
    static constexpr float kMoveOrderDistance = 500;     ///< units of the move-order ray
    static constexpr float kBulletTimeCheck = 0.1f;      ///< s between bullet-time checks
    static constexpr float kLevelFadeIn = 1.5f;          ///< s of the fade from black at start
    static constexpr float kHitmarkerAlpha = 0.7f;
    static constexpr float kPickupReticleAlpha = 0.95f;
    static constexpr float kHungerRed = 85, kHungerYellow = 65;  ///< meter points
    static constexpr float kZoomDelayToggle = 999;      ///< s: zoom mode 1 never ends on release
    static constexpr float kZoomDelayTap = 0.4f;        ///< s: zoom mode 2's tap length
    static constexpr float kThirdPersonRayLead = 0.5f;  ///< units ahead of the camera

    // Weapon-pickup panel: children of WeaponPickUpObj and the four labelled weapons.
    static constexpr size_t kPickupNewGroup = 0;   ///< pictures of a weapon not yet held
    static constexpr size_t kPickupText = 1;       ///< the panel's text
    static constexpr size_t kPickupHeldGroup = 3;  ///< pictures of a weapon already held

    static engine::ClassWide<engine::Ref<FPSPlayer>> Instance;

    // The rig's components, found at start.
    engine::Ref<Ironsights> IronsightsComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<WeaponEffects> WeaponEffectsComponent;
    engine::Ref<WeaponPivot> WeaponPivotComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<NPCRegistry> NPCRegistryComponent;
    engine::Ref<engine::GameObject> NPCMgrObj;
    engine::Ref<AIR> AIComponent;  ///< the NPC last under the reach ray

    // Scene objects.
    engine::Ref<engine::GameObject> weaponObj, canvasObj, painFadeObj, levelLoadFadeObj, helpGuiObj,
        healthUiObj, hungerUiObj, thirstUiObj, waveUiObj, warmupUiObj;
    engine::Ref<engine::GameObject> helpGuiObjShadow, healthUiObjShadow, ammoUiObjShadow,
        hungerUiObjShadow, thirstUiObjShadow, waveUiObjShadow, warmupUiObjShadow;
    engine::Ref<engine::GameObject> crosshairUiObj, hitmarkerUiObj, WeaponPickUpObj;

    float hitPoints = 100;
    float maximumHitPoints = 200;
    bool showHpUnderZero = true;
    bool invulnerable = false;
    bool regenerateHealth = false;
    float maxRegenHealth = 100;
    float healthRegenDelay = 7;  ///< s after the last damage
    float healthRegenRate = 25;  ///< hit points per s
    float timeLastDamaged = 0;

    bool usePlayerHunger = false;
    float maxHungerPoints = 100, hungerInterval = 7, hungerPoints = 0, lastHungerTime = 0;
    float starveInterval = 3, starveDmgAmt = -5, lastStarveTime = 0;
    bool usePlayerThirst = false;
    float maxThirstPoints = 100, thirstInterval = 7, thirstPoints = 0, lastThirstTime = 0;
    float thirstDmgInterval = 3, thirstDmgAmt = -5, lastThirstDmgTime = 0;

    engine::Color PainColor{0.8f, 0, 0, 0.4f}, painFadeColor;
    float painScreenKickAmt = 0.016f;
    float gotHitTimer = -1;

    bool allowBulletTime = true, bulletTimeActive = false;
    float bulletTimeSpeed = 0.35f, sloMoMoveSpeed = 2;
    bool bullettimefxstate = false;
    float initialFixedTime = 0;  ///< s, the fixed step when the player started

    bool zoomed = false;
    float zoomStart = -2;
    bool zoomStartState = true;
    float zoomEnd = 0;
    bool zoomEndState = false;
    float zoomDelay = kZoomDelayTap;
    bool zoomBtnState = true;
    float zoomStopTime = 0;
    bool blockState = false;
    float blockAngle = 0;  ///< cosine between the facing and the last attacker
    engine::Ref<engine::GameObject> blockParticles;  ///< its child systems burst on a block
    float blockParticlesPos = 0;                     ///< units ahead of the view
    engine::Ref<engine::ParticleSystem> blockParticleSys;
    bool dzAiming = false;  ///< written by the weapon pivot's dead-zone aiming

    bool crosshairEnabled = true, crosshairVisibleState = true, raycastCrosshair = false;
    engine::Color reticleColor = engine::Color::white();
    engine::Color hitmarkerColor = engine::Color::white();
    engine::Color pickupReticleColor = engine::Color::white();
    engine::Sprite aimingReticle, pickupReticle;
    bool showHelpText = false;

    float hitTime = -10;
    bool hitMarkerState = false;

    float reachDistance = 2.1f;  ///< units, plus the walker's height modifier
    uint32_t rayMask = ~((1u << layer::kPlayer) | (1u << 2) | (1u << layer::kLean));
    engine::RaycastHit hit, hit2;
    bool hasHit = false, hasHit2 = false;

    bool useState = false;
    float usePressTime = 0, useReleaseTime = -8;
    bool pressButtonUpState = false, pickUpBtnState = true;
    engine::Ref<engine::Collider> objToPickup;
    bool canBackstab = false;
    float moveCommandedTime = 0;

    bool restarting = false;
    bool menuDisplayed = false, paused = false, pauseHidesCursor = false;
    float menuTime = 0, pauseTime = 0;
    bool removePrefabRoot = true;

    Clip painLittle, painBig, painDrown, die, dieDrown, enterBulletTimeFx, exitBulletTimeFx,
        hitMarker, jumpfx, catchBreath;
    engine::Ref<engine::AudioSource> otherfx, hitmarkfx;

    engine::Ref<PainFade> painFadeComponent;
    engine::Ref<LevelLoadFade> levelLoadFadeRef;
    engine::Ref<engine::GameObject> mainCamObj;   ///< the main camera's object
    engine::Ref<WeaponPickup2> lastWeaponPickup;  ///< under the last reach ray

    bool Sniper = false;  ///< on the sniper-position rig: registers itself and stays inert

    static void reflect(engine::Reflector<FPSPlayer>& r);

    void start() override;
    void update() override;
    void lateUpdate() override;

    // Damage, pain and death (FPSPlayer_damage.cpp).
    void ApplyDamage(float damage, engine::Transform* attacker = nullptr,
                     bool isMeleeAttack = false);
    /// ApplyDamage from exactly three values: damage (float), attacker (object or none) and
    /// melee flag (bool); anything else is refused with a log line.
    void ApplyDamageEmerald(std::span<const engine::Arg> DamageArray);
    void UpdateHitTime();
    void Die();
    void RestartMap();
    void HealPlayer(float healAmt, bool isHungryThirsty = false);

    void UpdateHunger(float hungerAmt);
    void UpdateThirst(float thirstAmt);
    engine::Routine ActivateBulletTime(float duration);

    // HUD buttons and delayed calls.
    void PickupWeaponButton();
    void RunOrWalk();
    void DisableText();

    // Pictures of the weapon-pickup panel: group child 0 (not yet held) / 3 (held).
    void QKActive() { showPicture(kPickupNewGroup, 0); }
    void AKActive() { showPicture(kPickupNewGroup, 1); }
    void RifleActive() { showPicture(kPickupNewGroup, 2); }
    void SigActive() { showPicture(kPickupNewGroup, 3); }
    void QKActiveMac() { showPicture(kPickupHeldGroup, 0); }
    void AKActiveMac() { showPicture(kPickupHeldGroup, 1); }
    void RifleActiveMac() { showPicture(kPickupHeldGroup, 2); }
    void SigActiveMac() { showPicture(kPickupHeldGroup, 3); }

    /// The reach ray's length: reachDistance plus the walker's height modifier.
    float reachLength() const;
    bool isDead() const { return hitPoints < kDeadBelow; }
    /// The pain clip a hit of `damage` plays now that the hit points are lowered: the drowning
    /// one under water or without a walker; none while blocking or without both clips.
    Clip painSound(float damage) const;

private:
    void findRig();
    void bulletTime();
    void zoomState();
    void regenerate();
    void hungerAndThirst();
    void updateHitmarker();
    void crosshair();
    void useButton();
    void reachRay();
    /// Uses a "Usable" object under the reach ray; false when it carries none of the users.
    bool useUsable(engine::GameObject& obj, engine::Collider* col);
    void showPickupText(std::string_view text);
    void afterPickup(engine::Collider* col);
    void nothingToUse();
    void showWeaponPanel(WeaponPickup2& pickup);
    void showPicture(size_t group, size_t picture);
    void setCrosshairAlpha(float alpha);
    engine::Vec3 lookDirection() const;

    void painEffects(float damage);
    /// The block test of a hit from `attacker`; true when the weapon takes it.
    bool blocks(const engine::Transform& attacker, bool isMeleeAttack);
    void showBlockParticles();
    bool bulletTimeWas_ = false;
    engine::Ref<WeaponPickup2> lastWarnedPickup_;
    engine::Color hungerColour_, thirstColour_;
    bool hungerColourKept_ = false, thirstColourKept_ = false;
    bool warnedBadDamage_ = false;
    bool pickupReticleShown_ = false;
    engine::Color pickupColor_ = engine::Color::white();  ///< pickupReticleColor, its alpha fixed
    bool zoomedLastFrame_ = false;
};

}  // namespace game

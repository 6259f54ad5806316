// The player's weapon inventory on the rig's weapon root. For now the ordered weapon slots,
// the switch to another slot (its refusals, the short wait and the incoming weapon's
// switch-in), next, previous and direct selection and the holster, the root kept at the main
// camera, and the fields the weapons read and write (shell times, shading, the water tint of
// the flash, the grenade and action-camera state); switch animations and sounds, drops,
// grenade throws and the action camera itself come with the inventory.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace game {

class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class WeaponBehavior;

class PlayerWeapons : public engine::Behaviour<PlayerWeapons> {
public:
    static constexpr float kSwitchTime = 0.87f;        ///< s a switch counts as under way
    static constexpr float kSprintSwitchTime = 0.44f;  ///< s a sprint animation change lasts
    static constexpr float kSwitchWait = 0.2f;         ///< s between lowering and raising
    static constexpr float kLevelSettle = 2;           ///< s into the level without the wait
    static constexpr float kSwitchMove = -0.4f, kSwitchMoveVertical = -1.2f;

    static engine::ClassWide<engine::Ref<PlayerWeapons>> Instance;

    /// Weapon objects in slot order; an entry may be empty. Slot 0 is the hand grenade.
    std::vector<engine::Ref<engine::GameObject>> weaponOrder;
    std::vector<engine::Ref<WeaponBehavior>> weaponBehaviors;
    int firstWeapon = 1;
    int maxWeapons = 10;
    int backupWeapon = 1;
    int totalWeapons = 0;
    int currentWeapon = 0;
    int PreviousWeaponIndex = 0;
    float switchTime = -16;
    bool switching = false;
    float sprintSwitchTime = -16;  ///< written by the weapon's sprint animation
    bool sprintSwitching = false;
    bool displayingGrenade = false;
    int grenadeWeapon = 0;  ///< slot of the current off-hand grenade
    bool offhandThrowActive = false, pullGrenadeState = false, grenadeThrownState = false;
    bool cameraToggleState = false;
    bool holdingObject = false;
    engine::Ref<WeaponBehavior> CurrentWeaponBehaviorComponent;
    engine::Ref<engine::GameObject> mainCamObj;
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<Ironsights> IronsightsComponent;
    /// s an ejected shell follows the weapon: normally, while dead-zone aiming, in bullet time
    float shellParentTime = 0.5f, shellDzParentTime = 0.1f, shellBtParentTime = 0.2f;
    engine::Color waterMuzzleFlashColor{0.5f, 0.7f, 0.8f, 1};  ///< the flash under water
    engine::Ref<engine::GameObject> sunLightObj;    ///< designer; else the first directional light
    engine::Color shadeColor{0.5f, 0.5f, 0.5f, 1};  ///< the weapon's colour under cover

    // The action camera the weapons' shots may start.
    bool FireProjectile = false;  ///< the next accepted shot becomes the action camera
    bool ActionSlowMotion = false;
    engine::Ref<WeaponBehavior> weaponBehaviour;  ///< re-enabled when the action camera ends
    engine::Ref<engine::GameObject> bulletslow;   ///< the slow bullet's template

    static void reflect(engine::Reflector<PlayerWeapons>& r);

    void awake() override { Instance = this; }
    void start() override;
    void update() override;
    void lateUpdate() override;

    /// Switches to slot `index` unless the switch is refused (an unheld or non-cycling
    /// target, a lowered weapon, a grenade pull); an empty or unknown slot is logged.
    engine::Routine SelectWeapon(int index, bool isOffhandThrow = false,
                                 bool endOffhandThrow = false);
    void UpdateTotalWeapons();
    /// The behaviour of slot `index`, or null for an empty or unknown slot.
    WeaponBehavior* behaviourAt(int index) const;
    /// Whether a shot now may turn into the action camera; it never does until that camera
    /// exists.
    bool CheckingToEnableActionCamOrNot() const { return false; }
    void SlowMooBulletActive() {}

private:
    void selectionInput();
    int cycle(int from, int step) const;
    bool selectable(int slot) const;
    float sinceLoad() const;
};

}  // namespace game

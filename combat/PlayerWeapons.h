// The player's weapon inventory on the rig's weapon root. For now the ordered weapon slots,
// the weapon in the hands and the switch to another slot, and the root kept at the main
// camera; the switch animations, drops, grenades and the action camera come with the
// inventory.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class WeaponBehavior;

class PlayerWeapons : public engine::Behaviour<PlayerWeapons> {
public:
    static constexpr float kSwitchTime = 0.87f;  ///< s a switch counts as under way

    static engine::ClassWide<engine::Ref<PlayerWeapons>> Instance;

    /// Weapon objects in slot order; an entry may be empty. Slot 0 is the hand grenade.
    std::vector<engine::Ref<engine::GameObject>> weaponOrder;
    std::vector<engine::Ref<WeaponBehavior>> weaponBehaviors;
    int firstWeapon = 1;
    int maxWeapons = 10;
    int backupWeapon = 1;
    int totalWeapons = 0;
    int currentWeapon = 0;
    float switchTime = -16;
    bool switching = false;
    bool offhandThrowActive = false, pullGrenadeState = false, grenadeThrownState = false;
    bool cameraToggleState = false;
    bool holdingObject = false;
    engine::Ref<WeaponBehavior> CurrentWeaponBehaviorComponent;
    engine::Ref<engine::GameObject> mainCamObj;
    /// s an ejected shell follows the weapon: normally, while dead-zone aiming, in bullet time
    float shellParentTime = 0.5f, shellDzParentTime = 0.1f, shellBtParentTime = 0.2f;

    static void reflect(engine::Reflector<PlayerWeapons>& r);

    void awake() override { Instance = this; }
    void start() override;
    void update() override;
    void lateUpdate() override;

    /// Switches to slot `index`; an empty or unknown slot is refused with a log line.
    engine::Routine SelectWeapon(int index, bool isOffhandThrow = false,
                                 bool endOffhandThrow = false);
    void UpdateTotalWeapons();
    /// The behaviour of slot `index`, or null for an empty or unknown slot.
    WeaponBehavior* behaviourAt(int index) const;
};

}  // namespace game

/*
 * Turns saved purchase keys into what the player sees and shoots with. start() schedules
 * UpdateWeapon by name after kFitDelay; it walks the weapon indices and hands each kind's key and
 * arrays to fit(), which swaps standard parts for bought ones. A clip with an extended size also
 * goes through magazine(), which rewrites the weapon's bullet counts. The saved keys are only read
 * here, so nothing is bought or spent.
 */
#include "store/WeaponUpdateInScene.h"

#include "combat/WeaponBehavior.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "missions/ButtonController.h"
#include "store/WeaponUpdate.h"

namespace game {

using engine::GameObject;
using K = AttachmentKind;

namespace {
constexpr int kAllKindsUpTo = 8;   ///< weapons 0..8 take every kind
constexpr int kClipOnlyUpTo = 10;  ///< weapons 9 and 10 take a clip only
}  // namespace

int WeaponUpdateInScene::extendedClip(int i) {
    switch (i) {
        case 1:
            return 50;
        case 5:
            return 90;
        case 8:
            return 300;
        case 9:
        case 10:
            return 60;
        default:
            return 0;
    }
}

void WeaponUpdateInScene::start() {
    invoke(method::kUpdateWeapon, kFitDelay);
}

GameObject* WeaponUpdateInScene::at(const Objects& list, int i) {
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}

void WeaponUpdateInScene::fit(const Objects& parts, const Objects& defaults, const std::string& key,
                              int i) {
    GameObject* part = at(parts, i);
    // Returning before the defaults are touched keeps a standard part visible when there is no
    // bought part to replace it.
    if (!part || prefs().getFloat(key) == 0.0f) return;
    const bool pair = i == 1;  // weapon 1 is a pair: positions 1 and 2
    if (GameObject* d = at(defaults, i)) d->setActive(false);
    // Position 2 is visited again on its own pass; without a key for weapon 2 that pass returns
    // early and leaves the pair as set here.
    if (pair)
        if (GameObject* d = at(defaults, 2)) d->setActive(false);
    part->setActive(true);
    if (pair)
        if (GameObject* other = at(parts, 2)) other->setActive(true);
}

void WeaponUpdateInScene::magazine(int i, int size) {
    GameObject* weapon = at(Weapons, i);
    WeaponBehavior* w = weapon ? weapon->getComponent<WeaponBehavior>() : nullptr;
    if (!w) {
        log().warning(
            "attachments: upgrade weapon {0} has no weapon behaviour; its clip of {1} "
            "is not fitted",
            i, size);
        return;
    }
    // The reserve in ammo stays as it is; weapon 5, for example, gets 90 in all three counts.
    w->bulletsLeft = w->bulletsPerClip = w->bulletsToReload = size;
    // The ammunition slider's range was set when the weapon came into the hands.
    if (!weapon->activeInHierarchy() || !ButtonController::Instance) return;
    // The maximum covers loaded and reserve rounds together: 50 in the clip and 100 in reserve
    // give 150.
    if (GameObject* ammo = ButtonController::Instance->AmmoObj.get())
        if (auto* slider = ammo->getComponent<engine::Slider>())
            slider->maxValue = float(w->bulletsLeft + w->ammo);
}

void WeaponUpdateInScene::UpdateWeapon() {
    const int count = int(Weapons.size());
    for (int i = 0; i < count && i <= kClipOnlyUpTo; ++i) {
        if (i <= kAllKindsUpTo) {
            fit(Muzzle, DeactiveMuzzle, WeaponUpdate::key(K::Muzzle, i), i);
            fit(Grip, DeactiveGrip, WeaponUpdate::key(K::Grip, i), i);
        }
        const std::string clip = WeaponUpdate::key(K::Clip, i);
        if (at(Clip, i) && prefs().getFloat(clip) != 0.0f)
            if (const int size = extendedClip(i)) magazine(i, size);
        fit(Clip, DeactiveClip, clip, i);
        if (i <= kAllKindsUpTo) fit(Sight, DeactiveSight, WeaponUpdate::key(K::Sight, i), i);
    }
}

}  // namespace game

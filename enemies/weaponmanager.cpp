/*
 * Init narrows the soldier's Weapons to the record at weaponIndex, hides the models and puts that
 * one on show. Taking up a weapon hides the previous one, copies the new record's targets,
 * animator, muzzle effects and sound into the IK handler and attack behaviour, and keeps a copy in
 * currentWeapon. Init must run before a switch, as it finds those two components and fills
 * availableWeapons; a component that is not found is skipped.
 */
#include "enemies/weaponmanager.h"

#include <string>

#include "enemies/AttackBehavior.h"
#include "enemies/EnemyNames.h"
#include "enemies/IKHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

namespace game::AI {

namespace {

void show(const WeaponReferences& w, bool on) {
    if (w.weaponModel) w.weaponModel->setActive(on);
    if (w.ikHolder) w.ikHolder->setActive(on);
}

}  // namespace

void weaponmanager::reflect(engine::Reflector<weaponmanager>& r) {
    using C = weaponmanager;
    r.method(method::kInit, &C::Init)
        .method("SwitchWeapon", &C::SwitchWeapon)
        .field("weaponIndex", &C::weaponIndex)
        .field("HoldWeapon", &C::HoldWeapon);
}

void weaponmanager::Init() {
    ikHandler = gameObject().getComponentInParent<IKHandler>(true);
    // Without HoldWeapon just the IK handler is looked up; the models and lists stay as they are.
    if (!HoldWeapon) return;
    engine::GameObject& self = gameObject();
    weaponHolder = self.childCount() > 0 ? self.child(0) : nullptr;
    if (IKHandler* ik = ikHandler.get()) ik->weaponHolder = weaponHolder;
    attBehaviour = self.getComponentInParent<AttackBehavior>(true);

    availableWeapons.clear();
    if (weaponIndex >= 0 && size_t(weaponIndex) < Weapons.size()) {
        availableWeapons.push_back(Weapons[size_t(weaponIndex)]);
    } else {
        // A list shorter than the index would leave the soldier holding nothing defined.
        log().warning(
            "weaponmanager on {0}: weaponIndex {1} is past the {2} weapons; no weapon "
            "held",
            self.name(), weaponIndex, Weapons.size());
    }
    // Must come before the switch: it fills the muzzle list that takeUp hands on, and would hide
    // the model again if run after.
    CloseAllWeapons();
    // The index now counts in availableWeapons, which holds at most one record: index 2 of three
    // weapons is past its end, falls back to 0, and weaponIndex reads 0 afterwards.
    SwitchWeapon(weaponIndex);
}

void weaponmanager::CloseAllWeapons() {
    for (WeaponReferences& w : Weapons) {
        // Emptied first so that a repeated call does not list the same particle systems twice.
        w.muzzle.clear();
        if (w.weaponModel)
            for (engine::ParticleSystem* p :
                 w.weaponModel->getComponentsInChildren<engine::ParticleSystem>(true))
                w.muzzle.emplace_back(p);
        show(w, false);
    }
    // The held copy follows its source record.
    for (WeaponReferences& w : availableWeapons)
        for (const WeaponReferences& src : Weapons)
            if (src.weaponModel == w.weaponModel) w.muzzle = src.muzzle;
}

void weaponmanager::SwitchWeapon(int desiredIndex) {
    if (desiredIndex < 0 || size_t(desiredIndex) >= availableWeapons.size()) desiredIndex = 0;
    weaponIndex = desiredIndex;
    if (availableWeapons.empty()) {
        if (currentWeapon) show(*currentWeapon, false);
        currentWeapon.reset();
        return;
    }
    takeUp(availableWeapons[size_t(desiredIndex)]);
}

void weaponmanager::SwitchWeaponWithTargetWeapon(const WeaponReferences& targetWeapon) {
    takeUp(targetWeapon);
}

const WeaponReferences* weaponmanager::ReturnWeaponWithID(std::string_view weaponID) const {
    const WeaponReferences* found = nullptr;
    // No early exit, so a later duplicate id wins. The result points into availableWeapons and is
    // void once Init refills that list.
    for (const WeaponReferences& w : availableWeapons)
        if (w.weaponId == weaponID) found = &w;
    return found;
}

void weaponmanager::takeUp(const WeaponReferences& weapon) {
    const WeaponReferences chosen = weapon;  // `weapon` may be the record being replaced
    // Hiding comes before the show below, so taking up the weapon already held leaves it visible.
    if (currentWeapon) show(*currentWeapon, false);
    if (IKHandler* ik = ikHandler.get()) {
        ik->rightHandIkTarget = chosen.rightHandTarget;
        ik->rightHandIKRotation = chosen.rightHandRotation;
        ik->leftHandIkTarget = chosen.leftHandTarget;
        ik->overrideLookTarget = chosen.lookTarget;
        ik->rightElbowTarget = chosen.rightElbowTarget;
        ik->leftElbowTarget = chosen.leftElbowTarget;
        ik->LHIK_dis_notAiming = chosen.dis_LHIK_notAiming;
        if (chosen.dis_LHIK_notAiming) ik->leftHandIKweight = 0;
    }
    if (AttackBehavior* attack = attBehaviour.get()) {
        attack->modelAnim = chosen.modelAnimator;
        attack->muzzleFire = chosen.muzzle;
        if (!attack->audioSource)
            attack->audioSource =
                attack->gameObject().getComponentInChildren<engine::AudioSource>(true);
        if (engine::AudioSource* source = attack->audioSource.get())
            source->clip = chosen.weaponStats.shootSound;
    }
    show(chosen, true);
    currentWeapon = chosen;
}

}  // namespace game::AI

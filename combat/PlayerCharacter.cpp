/*
 * Sets up the player's visible body and keeps its weapon models and pose in step with play.
 * start() finds the rig through the main camera, makes a second, first-person copy of the body,
 * hangs the weapon models on the hands and chest, and links each model record to the inventory
 * weapon with the same index. After that, SelectCurrentWeapon shows the models of the weapon in
 * hand and sets the arm pose on both animators, while lateUpdate adds head, spine and chest angles
 * on top of the pose. If the rig or the animator is missing, start() stops early and lateUpdate
 * does nothing.
 */
#include "combat/PlayerCharacter.h"

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/GunSway.h"
#include "combat/InputControl.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/ThirdPersonWeapons.h"
#include "combat/WeaponBehavior.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using engine::HumanBone;

void PlayerCharacter::reflect(engine::Reflector<PlayerCharacter>& r) {
    using P = PlayerCharacter;
    // The strings are the names by which these members are looked up, so renaming a member in C++
    // must leave its string alone.
    r.method("SelectCurrentWeapon", &P::SelectCurrentWeapon)
        .field("moveState", &P::moveState)
        .field("proneTransition", &P::proneTransition)
        .field("armsState", &P::armsState)
        .field("torsoLayerWeight", &P::torsoLayerWeight)
        .field("torsoLayerWeight2", &P::torsoLayerWeight2);
}

// The steps depend on each other: findRig() supplies the inventory and weapon models, findBones()
// the chest bone that linkWeapons() uses, and started_ is set last so that lateUpdate() never
// works on a half-built body.
void PlayerCharacter::start() {
    if (!findRig()) return;
    if (weaponModels) weaponModels->gameObject().setActive(true);
    anim = gameObject().getComponentInChildren<engine::Animator>(true);
    if (!anim) {
        log().warning("PlayerCharacter: '{0}' has no animator; the body stays still",
                      gameObject().path());
        return;
    }
    findBones(*anim, false);
    anim->applyRootMotion = false;

    // The muzzle flashes are the weapons' to switch.
    auto isFlash = [this](const engine::MeshRenderer* mr) {
        if (!weaponModels) return false;
        for (const MultiDimensionalWeapons& rec : weaponModels->thirdPersonWeaponModels)
            if (rec.muzzleFlashRenderer.get() == mr) return true;
        return false;
    };
    // The flash renderers are left out of this list, so code that switches the whole body through
    // it does not touch them.
    for (engine::MeshRenderer* mr :
         gameObject().getComponentsInChildren<engine::MeshRenderer>(true))
        if (!isFlash(mr)) AllMeshRenderers.emplace_back(mr);
    if (CameraControl* cc = CameraControlComponent.get()) {
        tpModeState = cc->thirdPersonActive;
        cc->PlayerCharacterObj = &gameObject();
        cc->PlayerCharacterComponent = this;
    }
    if (FPSRigidBodyWalker* w = walkerComponent.get()) {
        w->PlayerCharacterObj = &gameObject();
        w->PlayerCharacterComponent = this;
    }

    // Must run before linkWeapons(), which moves models out to the left hand and chest. Made
    // later, the copy would carry those models along, outside the weapon models object that it
    // removes.
    makeFirstPersonCopy();

    if (weaponModels) {
        engine::GameObject& models = weaponModels->gameObject();
        // The models take the hand's position with a scale of one, and only their angles come from
        // a setting. Without a right hand bone they stay where they are.
        if (engine::Transform* hand = anim->getBoneTransform(HumanBone::RightHand)) {
            models.setParent(&hand->gameObject(), false);
            models.transform().setLocalPosition({});
            models.transform().setLocalScale(engine::Vec3::one());
            models.transform().setLocalEulerAngles(weaponModelParentAngles);
        }
    }
    linkWeapons();
    started_ = true;
}

// Only the camera, its CameraControl and the player object are required. Anything else may be
// missing and leaves its reference null, which is why later code tests each one before use.
bool PlayerCharacter::findRig() {
    engine::Camera* cam = engine::Camera::main(engine());
    CameraControl* cc = cam ? cam->getComponent<CameraControl>() : nullptr;
    if (!cc || !cc->playerObj) {
        log().warning(
            "PlayerCharacter: no main camera with a CameraControl and player; the body "
            "stays still");
        return false;
    }
    mainCamObj = &cam->gameObject();
    CameraControlComponent = cc;
    playerObj = cc->playerObj;
    weaponObj = cc->weaponObj;
    InputComponent = playerObj->getComponent<InputControl>();
    FPSPlayerComponent = playerObj->getComponent<FPSPlayer>();
    walkerComponent = playerObj->getComponent<FPSRigidBodyWalker>();
    if (weaponObj) GunSwayComponent = weaponObj->getComponent<GunSway>();
    if (GunSway* sway = GunSwayComponent.get(); sway && sway->cameraObj)
        SmoothMouseLookComponent = sway->cameraObj->getComponent<SmoothMouseLook>();
    // The player's own reference to the inventory comes first; the weapon object is searched only
    // when that gives nothing.
    if (FPSPlayer* p = FPSPlayerComponent.get()) PlayerWeaponsComponent = p->PlayerWeaponsComponent;
    if (!PlayerWeaponsComponent && weaponObj)
        PlayerWeaponsComponent = weaponObj->getComponent<PlayerWeapons>();
    if (!weaponModels) weaponModels = gameObject().getComponentInChildren<ThirdPersonWeapons>(true);
    return true;
}

// Has two uses. For the body it stores the head, chest and spine bones; for the copy it stores
// nothing and only shrinks bones. The body must be done first, because the copy's error check
// reads headBone.
void PlayerCharacter::findBones(engine::Animator& a, bool copy) {
    engine::Transform* head = a.getBoneTransform(HumanBone::Head);
    if (!head) {
        // A body without a head gives a copy without one: the error is told once.
        if (!copy || headBone) log().error(kAvatarError);
        return;
    }
    if (copy) {
        // Scale passes down to child bones, so shrinking the upper arms takes the forearms and
        // hands with them, and the copy shows neither head nor arms.
        for (HumanBone b : {HumanBone::Head, HumanBone::LeftUpperArm, HumanBone::RightUpperArm})
            if (engine::Transform* t = a.getBoneTransform(b))
                t->setLocalScale(engine::Vec3::one() * kShrunk);
        return;
    }
    headBone = &head->gameObject();
    if (engine::Transform* t = a.getBoneTransform(HumanBone::Chest)) chestBone = &t->gameObject();
    if (engine::Transform* t = a.getBoneTransform(HumanBone::Spine)) spineBone = &t->gameObject();
}

void PlayerCharacter::makeFirstPersonCopy() {
    engine::GameObject& copy =
        engine().instantiate(gameObject(), transform().position(), transform().rotation());
    copy.setName(gameObject().name() + " FP");
    fpBodyObj = &copy;
    // The copy must not start as a body of its own (it would copy itself again).
    if (PlayerCharacter* pc = copy.getComponent<PlayerCharacter>()) {
        // Switched off as well as destroyed, so that it cannot start even if the destroy takes
        // effect later.
        pc->setEnabled(false);
        engine().destroy(*pc);
    }
    engine::GameObject* copyModels = nullptr;
    if (ThirdPersonWeapons* tpw = copy.getComponentInChildren<ThirdPersonWeapons>(true)) {
        copyModels = &tpw->gameObject();
        engine().destroy(*copyModels);
    }
    fpBodyAnim = copy.getComponentInChildren<engine::Animator>(true);
    if (engine::Animator* a = fpBodyAnim.get()) {
        if (fpBodyController) a->setRuntimeAnimatorController(fpBodyController);
        findBones(*a, true);
    }
    for (engine::MeshRenderer* mr : copy.getComponentsInChildren<engine::MeshRenderer>(true)) {
        // The destroyed models can still turn up in this search. Letting them in would leave
        // references to renderers about to go and would shift the positions that materialToReplace
        // counts by.
        if (copyModels && mr->gameObject().isChildOf(*copyModels)) continue;
        if (copyModels && &mr->gameObject() == copyModels) continue;
        mr->shadowCasting = engine::ShadowCasting::Off;
        fpBodyMeshes.emplace_back(mr);
    }
    if (alternateBodyMaterial) {
        // The index counts the copy's renderers in the order they were gathered above. With 3
        // renderers, 0 to 2 are valid, and 3 or -1 gives the warning.
        if (materialToReplace >= 0 && size_t(materialToReplace) < fpBodyMeshes.size())
            fpBodyMeshes[size_t(materialToReplace)]->sharedMaterial = alternateBodyMaterial;
        else
            log().warning(
                "PlayerCharacter: materialToReplace {0} is not one of the {1} "
                "renderers of the first-person body; material left as it was",
                materialToReplace, fpBodyMeshes.size());
    }
}

// Record i belongs to inventory slot i, so the two lists must keep the same order. All models are
// left switched off here until SelectCurrentWeapon() shows the ones it needs.
void PlayerCharacter::linkWeapons() {
    if (!weaponModels) return;
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    engine::Transform* leftHand = anim->getBoneTransform(HumanBone::LeftHand);
    auto& records = weaponModels->thirdPersonWeaponModels;
    for (size_t i = 0; i < records.size(); ++i) {
        MultiDimensionalWeapons& rec = records[i];
        WeaponBehavior* w = inv ? inv->behaviourAt(int(i)) : nullptr;
        // A record with no models and no weapon is just a gap and is passed over silently; models
        // without a weapon are hidden with a warning.
        const bool empty = !rec.weaponObject && !rec.weaponObject2 && !rec.weaponObjectBack;
        if (!w && !empty) {
            log().warning(
                "PlayerCharacter: third-person record {0} has no weapon in the "
                "inventory; its models stay hidden",
                i);
            for (auto* part : {&rec.weaponObject, &rec.weaponObject2, &rec.weaponObjectBack})
                if (*part) (*part)->setActive(false);
            continue;
        }
        if (!w) continue;
        w->PlayerModelAnim = anim.get();
        if (engine::GameObject* g = rec.weaponObject.get()) {
            w->thirdPersonSmokePos = rec.muzzleSmokePos;
            w->TPmuzzleRenderer = rec.muzzleFlashRenderer;
            w->shellEjectPositionTP = rec.shellEjectPos;
            g->setActive(true);
            engine::Animator* a = g->getComponentInChildren<engine::Animator>(true);
            if (a && w->tpUseShotgunAnims) w->tpShotgunAnim = a;
            if (a && w->tpWeaponAnimType == kPistol) w->tpPistolAnim = a;
            g->setActive(false);
        }
        // The hand and chest models keep their local pose: content gives it in the bone's
        // space.
        if (engine::GameObject* g = rec.weaponObject2.get()) {
            g->setActive(true);
            engine::Animator* a = g->getComponentInChildren<engine::Animator>(true);
            if (a && w->tpWeaponAnimType == kBow) w->tpBowAnim = a;
            g->setActive(false);
            if (leftHand) g->setParent(&leftHand->gameObject(), false);
        }
        if (engine::GameObject* g = rec.weaponObjectBack.get()) {
            g->setActive(false);
            // Without a chest bone the model keeps its old parent.
            if (chestBone) g->setParent(chestBone.get(), false);
        }
    }
}

// Does its work only when the current slot differs from the last one handled, so it can be called
// often at little cost. A change to a record's models within the same slot is not picked up.
void PlayerCharacter::SelectCurrentWeapon() {
    PlayerWeapons* inv =
        PlayerWeaponsComponent ? PlayerWeaponsComponent.get() : PlayerWeapons::Instance.get();
    if (!inv || lastWeapon == inv->currentWeapon) return;
    const int current = inv->currentWeapon;
    const WeaponBehavior* w = inv->behaviourAt(current);
    const bool bow = w && w->tpWeaponAnimType == kBow;
    if (weaponModels) {
        auto& records = weaponModels->thirdPersonWeaponModels;
        for (size_t i = 0; i < records.size(); ++i) {
            MultiDimensionalWeapons& rec = records[i];
            const bool isCurrent = int(i) == current;
            // A bow hides its right-hand model and is shown through weaponObject2, which hangs on
            // the left hand.
            if (rec.weaponObject) rec.weaponObject->setActive(isCurrent && !bow);
            // During an offhand throw the other weapons' second and back models keep their state,
            // so what was showing before the throw stays visible. The right-hand models have
            // already been switched by the line above.
            if (!isCurrent && inv->offhandThrowActive) continue;
            if (rec.weaponObject2) rec.weaponObject2->setActive(isCurrent);
            if (rec.weaponObjectBack) rec.weaponObjectBack->setActive(isCurrent);
        }
    }
    // The type comes from the weapon, so a weapon without a record still poses the arms.
    const int type = w ? w->tpWeaponAnimType : kUnarmed;
    if (anim) anim->setInteger(anim::kWeaponType, type);
    if (fpBodyAnim) fpBodyAnim->setInteger(anim::kWeaponType, type);
    lastWeapon = current;
}

// The angles are added to whatever pose the bones hold, so they would pile up on a pose that is
// not written afresh each frame. Frames with time stopped are skipped.
void PlayerCharacter::lateUpdate() {
    if (!started_ || time().timeScale() <= 0) return;
    // headRotation also acts as the switch: at 0 the head does not turn, even when crouched with
    // headRotationCrouch set. With boneAng1Amt at 40 and a share of 0.5, the head's y angle drops
    // by 20.
    if (rotateHead && headBone && headRotation > 0 && boneAng1Amt != 0) {
        const float share =
            walkerComponent && walkerComponent->crouched ? headRotationCrouch : headRotation;
        engine::Transform& h = headBone->transform();
        engine::Vec3 e = h.localEulerAngles();
        e.y -= boneAng1Amt * share;
        h.setLocalEulerAngles(e);
    }
    // A bend of nothing leaves the bone (and the objects under it) untouched.
    auto bend = [](engine::GameObject* bone, const engine::Vec3& add) {
        if (!bone || add == engine::Vec3{}) return;
        engine::Transform& t = bone->transform();
        t.setLocalEulerAngles(t.localEulerAngles() + add);
    };
    // The chest normally hangs below the spine in a humanoid skeleton, so it follows the spine's
    // bend and then adds its own.
    bend(spineBone.get(), spineAngles);
    bend(chestBone.get(), chestAngles);
}

}  // namespace game

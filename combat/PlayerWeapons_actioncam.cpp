// The inventory's mission setup ("LevelSelected": the first weapon and the action-camera
// model's weapon) and the shooter's side of the action camera: whether a shot deserves it,
// its start, and the slow motion while it runs.
#include <cmath>

#include "combat/CombatNames.h"
#include "combat/Hit_Body.h"
#include "combat/InputControl.h"
#include "combat/NewFPSCameraRot.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponEnableAndIKAccordingToTheWeaponSelected.h"
#include "combat/bulletRotation.h"
#include "enemies/AIVehicle.h"
#include "enemies/CarEngine.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/ModelDestroy.h"
#include "missions/SurvalanceCamera.h"
#include "store/StoreNames.h"

namespace game {

namespace {

using Pose = PlayerWeapons::Pose;

// Each row gives the mission, first weapon, pose, action-camera entry and log flag. Rows that stop
// after two values, such as mission 6 with weapon 24, keep the defaults Pose::None and -1, so they
// change only the first weapon.
constexpr PlayerWeapons::MissionSetup kMissionRows[] = {
    {2, 23, Pose::DualPistol, 1},
    {3, 27, Pose::Rifle, 3},
    {4, 10, Pose::Rifle, 8},
    {6, 24},
    {7, 16, Pose::Rifle, 5, true},
    {9, 26, Pose::Rifle, 3},
    {10, 20, Pose::Pistol, 4},
    {12, 24},
    {13, 26},
    {14, 12},
    {15, 26, Pose::Rifle, 3},
    {18, 24, Pose::Rifle, 9, true},
    {20, 27, Pose::Pistol, 10},
};
constexpr int kTwoHandMission = 2;  ///< twin pistols: two models, both hands by IK
constexpr int kSecondModel = 2;     ///< its second weapon model's entry

/// The component of the hit object that makes the action camera worth it, by kind.
enum class ActionTarget { None, Soldier, Car, Fixed };

// The order of the tests settles overlaps: an object with both Hit_Body and AIVehicle counts as a
// Soldier. SlowMooBulletActive relies on Soldier being returned only when Hit_Body is present.
ActionTarget actionTarget(const engine::GameObject& g) {
    if (g.getComponent<Hit_Body>()) return ActionTarget::Soldier;
    if (g.getComponent<AIVehicle>() || g.getComponent<CarEngine>()) return ActionTarget::Car;
    if (g.getComponent<SurvalanceCamera>() || g.getComponent<ModelDestroy>())
        return ActionTarget::Fixed;
    return ActionTarget::None;
}

}  // namespace

const std::span<const PlayerWeapons::MissionSetup> PlayerWeapons::kMissions{kMissionRows};

// The first matching row wins, so a mission number should appear once in the table. The pointer
// refers to static data and stays valid for the whole run.
const PlayerWeapons::MissionSetup* PlayerWeapons::missionSetup(int mission) {
    for (const MissionSetup& row : kMissions)
        if (row.mission == mission) return &row;
    return nullptr;
}

// Works in two stages: the first weapon is taken from the row before the action-camera entry is
// looked at, so a missing model or entry never costs the mission its weapon. A mission without a
// row leaves every field as the designer set it.
void PlayerWeapons::applyMission() {
    const MissionSetup* row = missionSetup(prefs().getInt(pref::kLevelSelected));
    if (!row) return;
    if (row->logAnim) log().info("--------------------WEAPON ANIM-------------------");
    firstWeapon = row->firstWeapon;
    // Returning here also keeps -1 from being cast to size_t below, where it would become a huge
    // index.
    if (row->actionSlot < 0) return;
    auto* ik = WeaponEnableAndIKAccordingToTheWeaponSelected::Instance.get();
    const size_t k = size_t(row->actionSlot);
    // All checks come before the first write, so a refused row leaves the model's pose and this
    // object's action-camera fields untouched. Mission 2 uses entry 1 of the right-hand list and
    // also model 2, so it needs at least two right-hand targets and three models.
    if (!ik || !ik->hasSlot(row->actionSlot) ||
        (row->mission == kTwoHandMission &&
         (k >= ik->WeaponIkRightHand.size() || size_t(kSecondModel) >= ik->WeaponModel.size()))) {
        log().warning(
            "PlayerWeapons: the action-camera model has no entry {0}; mission {1} "
            "shows no model weapon",
            row->actionSlot, row->mission);
        return;
    }
    // All three flags are written, which leaves just the row's pose set and clears an earlier one.
    // SlowMooBulletActive reads them later to choose the animator's pose.
    ik->Rifle = row->pose == Pose::Rifle;
    ik->Pistol = row->pose == Pose::Pistol;
    ik->DualPistol = row->pose == Pose::DualPistol;
    if (row->mission == kTwoHandMission) {
        ik->RightHandIK = true;
        ik->rightHandIKTarget = ik->WeaponIkRightHand[k];
        if (ik->WeaponModel[kSecondModel]) ik->WeaponModel[kSecondModel]->setActive(true);
    }
    // These replace the designer's references; SlowMooBulletActive uses them for the flash's
    // mount, the flash and the bullet it instantiates.
    MuzzlePoint_ActionCam = ik->MuzzlePoint[k];
    Muzzle_ActionCam = ik->Muzzle[k];
    bulletslow = ik->ActionBullet[k];
    if (Model_ActionCam) {
        Model_ActionCam->transform().setLocalPosition(ik->WeaponPos[k]);
        Model_ActionCam->transform().setLocalEulerAngles(ik->WeaponRot[k]);
    }
    MuzzleTime = ik->MuzzleTime[k];
    ik->leftHandIkTarget = ik->WeaponIk[k];
    if (ik->WeaponModel[k]) ik->WeaponModel[k]->setActive(true);
}

// Casts through the middle of the view with no range limit, filtered by
// ForActionCamCheckingRaycast. No camera, no physics world and no hit all come back empty, so
// callers need one test. The check before a shot and the start of the action camera share it and
// so aim alike.
std::optional<engine::RaycastHit> PlayerWeapons::centreRay() const {
    const engine::Camera* cam = NormalCamera.get();
    auto* world = engine().system<engine::PhysicsWorld>();
    if (!cam || !world) return std::nullopt;
    const engine::Ray ray = cam->viewportPointToRay({0.5f, 0.5f, 0});
    return world->raycast(ray.origin, ray.direction, engine::mathf::kInfinity,
                          ForActionCamCheckingRaycast);
}

bool PlayerWeapons::CheckingToEnableActionCamOrNot() const {
    const auto hit = centreRay();
    return hit && hit->gameObject && actionTarget(*hit->gameObject) != ActionTarget::None;
}

// Stops the clock at once; the next slowMotion call then finds ActionSlowMotion set and raises the
// scale to the curve value. Clearing the two path flags makes every run begin in the curve phase,
// whatever the last bullet left behind.
void PlayerWeapons::ActiveSlowMotion() {
    engine().time().setTimeScale(0);
    ActionSlowMotion = isSlowMo = true;
    CurvyPathEnd = CloseToHitTarget = false;
}

// Starts the whole sequence: model and pose, controls off, clock stopped, HUD hidden, bullet and
// flash created, enemies frozen, and last the target under the view's centre picked and halted.
// Every reference is optional, and a missing one skips just its own step.
void PlayerWeapons::SlowMooBulletActive() {
    auto* ik = WeaponEnableAndIKAccordingToTheWeaponSelected::Instance.get();
    if (Model_ActionCam) {
        Model_ActionCam->setActive(true);
        if (auto* a = Model_ActionCam->getComponent<engine::Animator>(); a && ik) {
            if (ik->Rifle) a->setBool(anim::kRiflePose, true);
            if (ik->Pistol) a->setBool(anim::kPistolPose, true);
            if (ik->DualPistol) a->setBool(anim::kDualPistolPose, true);
        }
    }
    if (cameraRotation) cameraRotation->setEnabled(false);
    if (inputControl) inputControl->setEnabled(false);
    ActiveSlowMotion();
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get();
        end && !end->ObjectsWhichYouWantTo_Disable.empty())
        end->DisableObj();
    if (gameplayGUI) gameplayGUI->alpha = 0;
    isSlowMoTrue = true;
    if (const engine::Camera* cam = NormalCamera.get(); cam && bulletslow) {
        const engine::Vec3 centre = cam->viewportToScreenPoint({0.5f, 0.5f, 0});
        // The centre is rounded down to whole pixels: on a 1280 by 721 view, 640 and 360.5 become
        // 640 and 360. The third value is the depth in front of the camera, not a pixel.
        const engine::Vec3 at =
            cam->screenToWorldPoint({std::floor(centre.x), std::floor(centre.y), kBulletDepth});
        engine().instantiate(*bulletslow, at, cam->transform().rotation());
    }
    // ActiveSlowMotion raised this flag, so it is true only while the steps above run;
    // ActionSlowMotion stays set and keeps slowMotion working.
    isSlowMo = false;
    if (Muzzle_ActionCam && MuzzlePoint_ActionCam) {
        const engine::Transform& mount = MuzzlePoint_ActionCam->transform();
        engine::GameObject& flash =
            engine().instantiate(*Muzzle_ActionCam, mount.position(), mount.rotation());
        // Parented after being placed at the mount's position and rotation, so the flash moves
        // with the muzzle for its MuzzleTime seconds.
        flash.setParent(MuzzlePoint_ActionCam.get());
        engine().destroy(flash, MuzzleTime);
        muzzle = &flash;
    }
    EnemiesManager::GetInstance(engine()).FreezeEnemies();
    // The ray is cast again instead of being handed over from the check. If it finds nothing, the
    // method ends with the slow motion already started and no target assigned here.
    const auto hit = centreRay();
    if (!hit || !hit->gameObject) return;
    engine::GameObject& obj = *hit->gameObject;
    log().info("----------------------Ray hit : {0}", obj.name());
    bulletRotation* bullet = bulletRotation::insctance.get();
    switch (actionTarget(obj)) {
        case ActionTarget::Soldier: {
            // The component is certain to exist because actionTarget returned Soldier. The bullet
            // follows the root object, not the body part that was hit, and a part without a root
            // halts nobody.
            engine::GameObject* root = obj.getComponent<Hit_Body>()->RootObject.get();
            if (!root) break;
            if (bullet) bullet->Target = root;
            if (auto* ai = root->getComponent<EnemyAI>()) ai->RunUpdate = false;
            if (auto* a = root->getComponent<engine::Animator>()) a->speed = 0;
            if (auto* agent = root->getComponent<engine::NavMeshAgent>()) {
                // The stop is requested only while the agent stands on the nav mesh, and before
                // the agent is disabled.
                if (agent->isOnNavMesh()) agent->isStopped = true;
                agent->setEnabled(false);
            }
            break;
        }
        case ActionTarget::Car:
            if (bullet) bullet->Target = &obj;
            // A kinematic body no longer answers to forces, so physics does not carry the car on
            // while the bullet flies.
            if (auto* body = obj.getComponent<engine::Rigidbody>()) body->setIsKinematic(true);
            break;
        case ActionTarget::Fixed:
            if (bullet) bullet->Target = &obj;
            break;
        case ActionTarget::None:
            break;
    }
}

void PlayerWeapons::slowMotion() {
    if (!ActionSlowMotion) return;
    engine::Time& t = engine().time();
    if (t.timeScale() > 1) {
        t.setTimeScale(1);
        isSlowMoTrue = false;
    } else {
        // CloseToHitTarget counts only once the curve has ended. The scale is 0.015 + 0.07 = 0.085
        // on the curve, then 0.015 + 0.4 = 0.415 in free flight, or 0.015 + 0.05 = 0.065 near the
        // target.
        t.setTimeScale(kSlowBase + (!CurvyPathEnd      ? kSlowCurve
                                    : CloseToHitTarget ? kSlowNear
                                                       : kSlowFree));
    }
    // The fixed step shrinks with the time scale, so physics keeps its rate in real time: at 0.085
    // the step is 0.0017 s, still 50 steps per real second. Without this, slow motion would show
    // physics in visible jerks.
    TempFixedDeltaTime = kSlowFixedStep * t.timeScale();
    t.setFixedDeltaTime(TempFixedDeltaTime);
}

void PlayerWeapons::DeactiveModel() {
    if (Model_ActionCam) Model_ActionCam->setActive(false);
}

}  // namespace game

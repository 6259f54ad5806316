/*
 * Flies the bullet of an action shot from its waking until its end is scheduled. Physics steps
 * push it forward, while each frame checks the fly-in path, casts the hit ray, measures the
 * distance to the target, spins the models and counts flight time. The path check runs before the
 * distance check because it may supply the target that is measured. Ending is a delayed call by
 * name, so a hit, the rocket and the time limit all lead to the same method.
 */
#include "combat/bulletRotation.h"

#include "combat/Gun.h"
#include "combat/PlayerWeapons.h"
#include "enemies/EnemiesManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/MobileDepthOfField.h"
#include "engine/render/TrailRenderer.h"
#include "shell/ButtonScript.h"
#include "store/StoreNames.h"

namespace game {

engine::ClassWide<engine::Ref<bulletRotation>> bulletRotation::insctance;
engine::ClassWide<engine::Ref<engine::GameObject>> bulletRotation::SniperTarget;

void bulletRotation::reflect(engine::Reflector<bulletRotation>& r) {
    using B = bulletRotation;
    // The end is registered under the same constant that endAfter schedules and update asks about,
    // so the name must stay shared.
    r.field("HitOnce", &B::HitOnce)
        .field("EnemyHit", &B::EnemyHit)
        .field("UnChildBulletCamera", &B::UnChildBulletCamera)
        .method(kDisableActionCam, &B::DisableActionCam)
        .method("RockeDisableActionCam", &B::RockeDisableActionCam)
        .method("unparent", &B::unparent);
}

void bulletRotation::awake() {
    engine().time().setFixedDeltaTime(kFixedStep);
    insctance = this;
    // The order of children matters: child 0 is the model to spin, and child 1 is the seat whose
    // first child is the camera.
    bullet = gameObject().child(0);
    if (!Cam) Cam = aboardCamera();
    body_ = getComponent<engine::Rigidbody>();
    trail_ = getComponent<engine::TrailRenderer>();
    // Switched off for the flight; restoreRifle switches it on again.
    if (Gun* gun = Gun::Instance.get()) rifleListener(*gun, false);
    if (ButtonScript* menu = ButtonScript::Instance.get()) menu->DisableMusicBecauseOfActionCam();
}

void bulletRotation::fixedUpdate() {
    // Not steered: it flies where the shooter aimed it.
    if (body_) body_->addForce(transform().forward() * kPush, engine::ForceMode::Force);
}

void bulletRotation::update() {
    if (firstFrame_) {
        firstFrame_ = false;
        releaseParts();
    }
    pathEnd();
    forwardTest();
    nearTarget();
    spin();
    flown_ += time().deltaTime();
    // An end already scheduled by a hit keeps its own delay; the time limit acts only when none is
    // pending.
    if (flown_ >= maxFlightTime && !isInvoking(kDisableActionCam)) {
        log().info("bulletRotation: the bullet met nothing in {0} s; the action shot ends",
                   maxFlightTime);
        resumeTarget();  // a frozen target it missed would stand still for good
        endAfter(0);
        maxFlightTime = engine::mathf::kInfinity;  // asked once
    }
}

void bulletRotation::releaseParts() {
    if (one && bulletpart1) {
        bulletpart1->setParent(nullptr);
        log().info("unparent");
    }
    if (two && bulletpart2) bulletpart2->setParent(nullptr);
}

void bulletRotation::pathEnd() {
    const PathEnd ended = pathEnded();
    if (ended == PathEnd::None) return;
    // The blur is switched on once only. This method runs on every later frame too, and would
    // otherwise undo nearTarget's switching it off.
    if (OnlyOnce) {
        OnlyOnce = false;
        if (BlurMesh) BlurMesh->setActive(true);
        if (dofBlurBoom) dofBlurBoom->setEnabled(true);
        // The inventory has set the target itself when it started the shot.
        if (ended == PathEnd::Rifle) Target = SniperTarget.get();
    }
    bulletRotationSpeed = kFastSpin;
    if (BulletSound) BulletSound->pitch = kFastPitch;
    // The component is looked up again only when Cam changes, as it may when nearTarget takes the
    // camera from its seat.
    if (Cam.get() != dofOwner_.get()) {
        dofOwner_ = Cam.get();
        mobileDof_ = Cam ? Cam->getComponent<engine::MobileDepthOfField>() : nullptr;
    }
    if (mobileDof_) mobileDof_->setEnabled(true);
}

void bulletRotation::forwardTest() {
    if (!HitOnce) return;
    auto* world = engine().system<engine::PhysicsWorld>();
    if (!world) return;
    const auto hit =
        world->raycast(transform().position(), transform().forward(), kHitRay, bulletRayCast);
    if (!hit || !hit->gameObject) return;
    if (dofBlurBoom) dofBlurBoom->setEnabled(false);
    if (BulletSound) BulletSound->setEnabled(false);
    resolve(*hit->gameObject, hit->collider, Contact::Ray, hit->point);
}

void bulletRotation::nearTarget() {
    engine::GameObject* target = Target.get();
    if (!target) return;
    const float d = (transform().position() - target->transform().position()).length();
    if (d <= kBlurOff) {
        if (BlurMesh) BlurMesh->setActive(false);
        if (trail_) trail_->setEnabled(true);
    }
    // With the default target distances, a bullet at 6 units has lost its blur but returns here;
    // at 5 it goes on to detach the camera. A shotgun's bullet waits until 2.
    if (d > (Shootgun ? kShotgunDetach : kDetach)) return;
    if (UnChildBulletCamera) {
        EnemiesManager::GetInstance(engine()).UnFreezeEnemies();
        if (BlurMesh) BlurMesh->setActive(false);
        if (BulletSound) BulletSound->setEnabled(false);
        markCloseToTarget();
        if (engine::GameObject* aboard = aboardCamera()) {
            Cam = aboard;
            Cam->setParent(nullptr);
            if (!Shootgun && prefs().getInt(pref::kLevelSelected) == kBackedOffMission) {
                engine::Transform& c = Cam->transform();
                // One unit back along the camera's own view, then 5 towards -z: a camera looking
                // along +z at z = 10 ends at z = 4.
                c.setPosition(c.position() - c.forward() + engine::Vec3{0, 0, -kBackOff});
            }
        } else if (!warnedCam_) {
            warnedCam_ = true;
            log().warning("bulletRotation '{0}': no camera at child 0 of child 1 to detach",
                          gameObject().name());
        }
        // Cleared even when no camera was found, so the next frame does not thaw the enemies and
        // mark the shooter again.
        UnChildBulletCamera = false;
    }
    if (Cam && bulletpart1) Cam->transform().lookAt(bulletpart1->transform());
}

engine::GameObject* bulletRotation::aboardCamera() const {
    engine::GameObject* seat = gameObject().child(1);
    return seat ? seat->child(0) : nullptr;
}

void bulletRotation::spin() {
    // The angle is applied per frame without frame time: 15 degrees gives a full turn in 24
    // frames, 30 in 12. Empty model references are skipped.
    for (engine::GameObject* model : {bullet.get(), Bullet2ForRifle.get(), Bullet3ForRifle.get()})
        if (model) model->transform().rotate(engine::Vec3{0, 0, 1}, bulletRotationSpeed);
}

void bulletRotation::endAfter(float delay) {
    invoke(kDisableActionCam, delay);
}

void bulletRotation::RockeDisableActionCam() {
    endAfter(0);
}

}  // namespace game

/*
 * Carries a pooled shell through one ejection. InitializeShell resets the state, spins the body
 * and starts CalcShellPos, which checks the player and the weapons each frame until detach lets
 * the shell go. Independently of that, update watches for the end of the shell's life and the
 * first collision plays a sound. WeaponBehaviorComponent has to be set before InitializeShell,
 * which copies the spin and duration from it.
 */
#include "combat/ShellEjection.h"

#include "combat/CameraControl.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/PlayAudioAtPos.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/YoltObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void ShellEjection::reflect(engine::Reflector<ShellEjection>& r) {
    r.method("InitializeShell", &ShellEjection::InitializeShell)
        .method("CalcShellPos", &ShellEjection::CalcShellPos);
}

void ShellEjection::InitializeShell() {
    // The components are taken anew at each ejection, while playerObj and the two rigid bodies are
    // kept once found.
    if (CameraControl* cc = CameraControl::ofMainCamera(engine())) {
        FPSPlayerComponent = cc->FPSPlayerComponent;
        FPSWalkerComponent = cc->FPSWalkerComponent;
        PlayerWeaponsComponent = cc->PlayerWeaponsComponent;
        if (!playerObj) playerObj = cc->playerObj;
    }
    if (!PlayerRigidbodyComponent && playerObj)
        PlayerRigidbodyComponent = playerObj->getComponent<engine::Rigidbody>();
    if (!RigidbodyComponent) RigidbodyComponent = gameObject().getComponent<engine::Rigidbody>();
    myTransform = &gameObject();
    parentState = soundState = true;
    // Copying afresh also undoes the sign change that an earlier ejection may have made to
    // shellRotateUp below. Without a weapon the old values stay.
    if (const WeaponBehavior* w = WeaponBehaviorComponent.get()) {
        shellRotateUp = w->shellRotateUp;
        shellRotateSide = w->shellRotateSide;
        shellDuration = w->shellDuration;
    }
    startTime = time().time();
    // A shell ejected at 12 s with a duration of 5 is due for removal once the clock passes 17 s.
    shellRemovalTime = startTime + float(shellDuration);

    if (engine::Rigidbody* body = RigidbodyComponent.get()) {
        // Cleared first, so that spin left from an earlier use does not add to the new impulses.
        body->setAngularVelocity(engine::Vec3{});
        body->setMaxAngularVelocity(kMaxSpin);
        body->setSleepDelay(kSleepDelay);
        body->setSleepSpeeds(kRestSpeed, kRestSpin);
        // About half the shells tumble the other way; the spin about the y axis keeps its sign and
        // varies only in strength.
        if (random().value() < 0.5f) shellRotateUp = -shellRotateUp;
        body->addRelativeTorque({0, shellRotateSide * random().range(0.1f, 0.12f), 0},
                                engine::ForceMode::Impulse);
        body->addRelativeTorque({shellRotateUp * random().range(0.25f, 0.9f), 0, 0},
                                engine::ForceMode::Impulse);
    }
    stopRoutine(calc_);  // a recycled shell may still be counting from its last ejection
    calc_ = startRoutine(CalcShellPos());
}

void ShellEjection::detach(const engine::Vec3& inherited) {
    gameObject().setParent(nullptr);
    if (engine::Rigidbody* body = RigidbodyComponent.get())
        body->addForce(inherited, engine::ForceMode::VelocityChange);
    parentState = false;
}

engine::Routine ShellEjection::CalcShellPos() {
    while (true) {
        const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
        const PlayerWeapons* inv = PlayerWeaponsComponent.get();
        const bool bulletTime = FPSPlayerComponent && FPSPlayerComponent->bulletTimeActive;
        const float elapsed = time().time() - startTime;
        const float parentTime = inv ? inv->shellParentTime : 0.f;
        const float btParentTime = inv ? inv->shellBtParentTime : 0.f;
        // Without PlayerWeapons both limits are 0, so the shell is let go at the first check after
        // any time has passed.
        const bool timeUp = bulletTime ? elapsed > btParentTime : elapsed > parentTime;
        const engine::Vec3 playerVelocity =
            PlayerRigidbodyComponent ? PlayerRigidbodyComponent->velocity() : engine::Vec3{};

        // While the player is parented only the time limit counts: aiming, switching weapons,
        // sprinting and crawling do not free the shell early.
        if (walker && walker->playerParented) {
            // On a moving platform the shell keeps the platform's speed when it lets go.
            if (timeUp) {
                detach(playerVelocity);
                co_return;
            }
        } else if (parentState) {
            const bool leave = timeUp || (dzAiming && inv && elapsed > inv->shellDzParentTime) ||
                               (inv && inv->switching) ||
                               (walker && walker->sprintActive && !walker->cancelSprint) ||
                               (walker && walker->prone && walker->moving);
            if (leave) {
                // Stays zero unless the player moves while neither sprinting nor able to run; even
                // then the vertical speed is left out, so a shell does not take on a rise or fall.
                engine::Vec3 inherited;
                if (walker && !walker->sprintActive && !walker->canRun && walker->moving)
                    inherited = {playerVelocity.x, 0, playerVelocity.z};
                detach(inherited);
                co_return;
            }
        } else {
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void ShellEjection::awake() {
    clock_ = &time();
}

void ShellEjection::update() {
    // With no pool, or one that does not take the shell back, the shell is still hidden.
    if (clock_->time() <= shellRemovalTime) return;
    YoltObjectPool* pool = YoltObjectPool::instance.get();
    if (!pool || !pool->RecyclePooledObj(RBPoolIndex, &gameObject())) gameObject().setActive(false);
}

void ShellEjection::onCollisionEnter(const engine::Collision& /*c*/) {
    // Only the first contact after an ejection counts; InitializeShell sets the flag again for the
    // next use.
    if (!soundState) return;
    soundState = false;
    if (shellSounds.empty()) return;
    // Relies on the integer range leaving out its upper bound: with 3 sounds the index is 0, 1 or
    // 2.
    const auto& clip = shellSounds[size_t(random().range(0, int(shellSounds.size())))];
    PlayAudioAtPos::PlayClipAt(clip, transform().position(), kSoundVolume, 1, 1, kSoundMinDistance,
                               kSoundMaxDistance);
}

}  // namespace game

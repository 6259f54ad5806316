/*
 * Steps a rifle through cooldown, bolt and reload as a state machine on gunState, with an animator
 * supplying the timing. The base class's Shoot sets kFired or asks for a reload; UpdateGun then
 * handles one state per call, sets animator triggers and reads layer 0's state back to learn when
 * a motion is done. A round leaves Clip as the bolt starts and reaches AmmoIn only as it ends.
 */
#include "combat/GunMecanim.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float kFallbackBolt = 0.1f;  ///< s, coolDown's value again after a fallback bolt
}

void GunMecanim::start() {
    if (!animator) animator = getComponent<engine::Animator>();
    if (Model_ActionCam) {
        if (auto* a = Model_ActionCam->getComponent<engine::Animator>())
            a->setBool(kRifleBool, true);
        Model_ActionCam->setActive(false);
    }
}

void GunMecanim::ShootAnimation() {
    if (engine::Animator* a = animator.get()) a->setTrigger(kShootTrigger);
}

void GunMecanim::UpdateGun() {
    engine::Animator* a = animator.get();
    // The states below use a unchecked, so this relies on updateHead returning false when told
    // there is no animator.
    if (!updateHead(a != nullptr)) return;
    const engine::AnimatorStateInfo info = a->getCurrentStateInfo(0);
    const float now = time().time();
    switch (gunState) {
        case kReady:
            if (AmmoIn <= 0) {
                if (Clip < 1) {
                    gunState = kReloadRequested;
                    break;
                }
                a->setTrigger(kBoltTrigger);
                gunState = kBolt;
                boltKick({0, 0, 20}, 0.2f);
                if (!ActionSlowMotion) play(SoundBoltStart);
                Clip -= 1;
            }
            break;
        case kFired:
            if (now >= cooldowntime + CooldownTime) gunState = kReady;
            break;
        case kBolt:
            if (info.isName(BoltPose)) {
                // boltout, cleared by Shoot, limits this to one case per shot. A frame that jumps
                // past kBoltDone still ejects here before the round is chambered.
                if (info.normalizedTime > BoltTime && !boltout && Shell && ShellSpawn) {
                    ejectCase();
                    boltout = true;
                    boltKick({0, 0, -5}, 0.1f);
                }
                if (info.normalizedTime > kBoltDone) {
                    gunState = kReady;
                    AmmoIn = 1;
                    if (!ActionSlowMotion) play(SoundBoltEnd);
                }
            } else if (coolDown > 0) {
                // Outside BoltPose the bolt ends by time and throws no case: 0.1 s at 0.02 s a
                // frame is about five frames.
                coolDown -= time().deltaTime();
            } else {
                gunState = kReady;
                AmmoIn = 1;
                coolDown = kFallbackBolt;
            }
            break;
        case kReloadRequested:
            if (AmmoPack > 0 || InfinityAmmo) {
                a->setTrigger(kReloadTrigger);
                gunState = kReloading;
                Zoom();
                if (!ActionSlowMotion) play(SoundReloadStart);
            } else {
                gunState = kReady;
            }
            break;
        case kReloading:
            // Set again on each frame of the reload; the reset below comes later in the same
            // frame, so no trigger stays pending once the magazine is filled.
            a->setTrigger(kReloadTrigger);
            if (info.isName(ReloadPose) && info.normalizedTime > kReloadDone) {
                gunState = kReady;
                refill();
                if (Clip >= 1) {
                    a->resetTrigger(kReloadTrigger);
                    if (!ActionSlowMotion) play(SoundReloadEnd);
                }
            }
            break;
        default:
            gunState = kReady;
            break;
    }
    updateTail();
}

}  // namespace game

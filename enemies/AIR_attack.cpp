// AIR's attack: the attack loop, chasing, turning and shooting.
#include <cmath>

#include "combat/NPCAttack.h"
#include "enemies/AIR.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

namespace {
constexpr float kShotSpread = 0.75f;  ///< s added at random to a shot's duration
// The speed times the frame time gives the share of the remaining angle turned in one frame; the
// time is how many seconds one turn may last.
constexpr float kAttackTurnSpeed = 20, kAttackTurnTime = 2;
}  // namespace

bool AIR::targetAIEnabled() const {
    return TargetAIComponent && TargetAIComponent->enabled();
}

// One engagement, run until the target is lost. Each pass picks a voice line, settles where to go,
// has CanSeeTarget refresh targetVisible, then turns, shoots or searches.
engine::Routine AIR::AttackTarget() {
    for (;;) {
        if (time().timeSinceLevelLoad() < 1) co_await engine::WaitSeconds{1};
        engine::GameObject* t = target.get();
        const AIR* targetAI = t ? t->getComponent<AIR>() : nullptr;
        // A missing target ends the attack even for a hunter; a target whose AI is disabled ends
        // it only for the others. What was heard is cleared so that it does not outlive the
        // target.
        if (!t || (targetAI && !targetAI->enabled() && !huntPlayer)) {
            damaged = heardPlayer = heardTarget = false;
            timeout = 0;
            TargetAIComponent = nullptr;
            co_return;
        }
        const float now = time().time();
        // Voice.
        if (now - lastTauntTime > tauntDelay && random().value() < tauntChance &&
            !tauntSnds.empty() && (alertTaunt || alertSnds.empty())) {
            say(tauntSnds[size_t(random().range(0, int(tauntSnds.size())))], tauntVol);
            lastTauntTime = now;
        }
        // The alert plays once, until losing sight for too long resets alertTaunt, and taunts wait
        // for it. Stamping lastTauntTime keeps the first taunt tauntDelay seconds away from the
        // alert.
        if (!alertTaunt && !alertSnds.empty()) {
            say(alertSnds[size_t(random().range(0, int(alertSnds.size())))], alertVol);
            lastTauntTime = now;
            alertTaunt = true;
        }
        const float d = (transform().position() - t->transform().position()).length();
        if (huntPlayer) {
            if (playerTransform) {
                target = playerTransform;
                speedAmt = runSpeed;
                TravelToPoint(playerTransform->transform().position());
            }
        } else {
            if ((heardPlayer && isPlayerTarget(t)) || heardTarget) {
                speedAmt = runSpeed;
                SearchTarget(t->transform().position());
            }
            if (d > attackRangeAmt) {
                target = nullptr;
                speedAmt = walkSpeed;
                co_return;
            }
        }
        // Read again, because a hunter may just have had its target replaced by the player.
        t = target.get();
        if (!t) co_return;
        engine::GameObject* lean = leanTransform();
        lastVisibleTargetPosition =
            pursueTarget && lean ? lean->transform().position()
                                 : t->transform().position() + engine::Vec3::up() * targetEyeHeight;
        CanSeeTarget();
        if (targetVisible) {
            // Each sighting renews the memory: a target last seen at 10 s is searched for until 16
            // s.
            timeout = now + kAlertMemory;
            if (d > shootRange && !huntPlayer) {
                speedAmt = runSpeed;
                SearchTarget(t->transform().position());
            } else if (d <= shootRange) {
                // A new turn would stop the running one and restart its timer, so a turn under way
                // is left alone; it follows a moving target by itself.
                if (!turning)
                    startRotate(lastVisibleTargetPosition, kAttackTurnSpeed, kAttackTurnTime, true);
                speedAmt = 0;
            }
            engine::Vec3 fwd = transform().forward();
            engine::Vec3 to = lastVisibleTargetPosition -
                              (transform().position() + engine::Vec3::up() * eyeHeight);
            // Height is dropped from both directions, so a target above or below can still be
            // lined up; only the horizontal angle has to be under shootAngle.
            fwd.y = 0;
            to.y = 0;
            if (d < shootRange && engine::Vec3::angle(fwd, to) < shootAngle) {
                // Awaiting the shot holds this loop until its pause is over, so no chase order
                // from here interrupts it.
                if (attackFinished) co_await startRoutine(Shoot());
            } else if (d < shootRange) {
                stopMoving();
            }
        } else if (!huntPlayer && attackFinished) {
            // While unseen, the target is chased to its present position, not to where it was last
            // seen. Once the timeout passes the NPC forgets it, and the next encounter can open
            // with an alert again.
            if (now > timeout) {
                heardPlayer = heardTarget = alertTaunt = false;
                stopMoving();
                target = nullptr;
                co_return;
            }
            speedAmt = runSpeed;
            SearchTarget(t->transform().position());
        }
        if (animInit)
            co_await engine::NextFrame{};
        else
            co_await engine::WaitSeconds{kPollInterval};
    }
}

void AIR::SearchTarget(const engine::Vec3& position) {
    if (!attackFinished) return;
    // For a target that is neither the player nor a working AI the timeout drops to zero, so
    // AttackTarget gives up on its next unseen pass.
    if (!isPlayerTarget(target.get()) && !targetAIEnabled()) {
        timeout = 0;
        damaged = false;
    }
    // A hunter already received its destination in AttackTarget.
    if (huntPlayer) return;
    speedAmt = runSpeed;
    TravelToPoint(position);
}

// attackFinished stays false from the wind-up to the end of the pause, which blocks SearchTarget
// and further shots. With the default delay of 0.35 s and shotDuration of 0, one shot takes about
// 0.35 to 1.1 s.
engine::Routine AIR::Shoot() {
    attackFinished = false;
    speedAmt = 0;
    if (agent) agent->isStopped = true;
    animState(kAnimAttack);
    if (engine::Animator* a = AnimatorComponent.get()) a->setTrigger(kAttackTrigger);
    co_await engine::WaitSeconds{delayShootTime};
    if (NPCAttack* gun = NPCAttackComponent.get()) gun->Fire();
    if (cancelAttackTaunt && vocalFx) vocalFx->stop();
    // Other NPCs read this too: in sightTest, a hostile that has this one as its target but cannot
    // see it hears the shot until this time.
    attackTime = time().time() + kAfterShot;
    co_await engine::WaitSeconds{random().range(shotDuration, shotDuration + kShotSpread)};
    attackFinished = true;
    animState(kAnimIdle);
}

void AIR::startRotate(const engine::Vec3& position, float rotationSpeed, float turnTimer,
                      bool attacking) {
    // Two turns at once would both write the rotation, so one handle holds the single running
    // turn.
    stopRoutine(rotateRoutine_);
    rotateRoutine_ = startRoutine(RotateTowards(position, rotationSpeed, turnTimer, attacking));
}

engine::Routine AIR::RotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer,
                                   bool attacking) {
    speedAmt = 0;
    if (agent) agent->isStopped = true;
    const float until = time().time() + turnTimer;
    // Facing the goal does not end the turn. It keeps tracking until the time is up or
    // cancelRotate is set, which suits a target that moves.
    while (time().time() < until && !cancelRotate) {
        turning = true;
        engine::Vec3 aim = position;
        engine::GameObject* t = target.get();
        if (engine::GameObject* lean = leanTransform(); pursueTarget && lean) {
            aim = lean->transform().position();
        } else if (attacking && t && (isPlayerTarget(t) || targetAIEnabled())) {
            lastVisibleTargetPosition =
                t->transform().position() + engine::Vec3::up() * targetEyeHeight;
            aim = lastVisibleTargetPosition;
        } else {
            lastVisibleTargetPosition = position;
        }
        const engine::Vec3 to = aim - transform().position();
        if (to.x == 0 || to.z == 0) break;
        // Without the height difference the NPC only yaws and stays upright.
        const engine::Quat goal = engine::Quat::lookRotation({to.x, 0, to.z});
        // The turn eases out: at speed 20 and a 0.02 s frame it covers 0.4 of the angle still
        // left.
        transform().setRotation(
            engine::Quat::slerp(transform().rotation(), goal, rotationSpeed * time().deltaTime()));
        co_await engine::NextFrame{};
    }
    turning = false;
    // The request is used up here; left set, it would cancel the next turn before its first step.
    cancelRotate = false;
}

}  // namespace game

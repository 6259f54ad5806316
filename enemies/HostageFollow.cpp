/*
 * Walks a hostage after the player with a navigation agent and picks its clips. awake() notes the
 * agent's own speed and switches it off; update() switches it on and drives it each frame, unless
 * `PlayerSoldier` is set, when callers of FollowPlayer() do the driving. Both paths end in
 * follow() while the player has hit points and in die() otherwise. follow() steers to `Target`,
 * which changes between the player and the point behind, and uses the `distance` that
 * pathComplete() measures.
 */
#include "enemies/HostageFollow.h"

#include <cmath>

#include "combat/FPSPlayer.h"
#include "enemies/CharacterStats.h"
#include "enemies/CompanionNames.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Quat.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

void HostageFollow::reflect(engine::Reflector<HostageFollow>& r) {
    using H = HostageFollow;
    r.method(kFollowPlayerName, &H::FollowPlayer)
        .method(kDisableObjName, &H::DisableObj)
        .field("TargetToPlayer", &H::TargetToPlayer)
        .field("distance", &H::distance);
}

void HostageFollow::awake() {
    anim = gameObject().getComponentInChildren<engine::Animation>(true);
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    Target = Player;
    if (engine::NavMeshAgent* a = agent.get()) {
        // Read before anything changes the agent's speed: follow() works out each later speed from
        // this value.
        DefaultSpeed = finite(a->speed, "speed");
        DefaultStoppingDistance = a->stoppingDistance;
        a->setEnabled(false);
    }
}

void HostageFollow::start() {
    // Moves the hostage to the top of the scene, so that no parent's movement is added to the
    // agent's.
    gameObject().setParent(nullptr);
}

void HostageFollow::update() {
    if (PlayerSoldier) return;
    engine::NavMeshAgent* a = agent.get();
    if (!a) return;
    a->setEnabled(true);
    const FPSPlayer* player = FPSPlayer::Instance.get();
    if (!player) {
        if (!noPlayerLogged_) log().warning("HostageFollow: no player rig, the hostage stands");
        noPlayerLogged_ = true;
        a->isStopped = true;
        return;
    }
    if (player->hitPoints > 0)
        follow(true, companion::kRun);
    else
        die();
}

void HostageFollow::FollowPlayer() {
    const std::string_view moving = TargetToPlayer ? companion::kRun : companion::kWalk;
    if (PlayerSoldier) {
        // With `PlayerSoldier` set the clips are left alone and the player's hit points are not
        // consulted.
        follow(false, moving);
        return;
    }
    const FPSPlayer* player = FPSPlayer::Instance.get();
    if (!player) return;
    if (player->hitPoints > 0)
        follow(true, moving);
    else
        die();
}

void HostageFollow::follow(bool clips, std::string_view movingClip) {
    engine::NavMeshAgent* a = agent.get();
    if (!a) return;
    if (const engine::GameObject* t = Target.get()) {
        // Both values are from earlier: `distance` is refreshed further down in pathComplete(),
        // and the destination is the last one planned.
        if (distance < kTurnWithin) InstantlyTurn(a->destination());
        // Planned again only once the goal has moved, so that the agent can brake there.
        const engine::Vec3 goal = t->transform().position();
        // An agent without a path gets a plan at once. Otherwise the goal is compared with the one
        // last planned for, not with last frame's, so slow movement adds up until it counts.
        if (!a->hasPath() || engine::Vec3::distance(goal, goal_) >= kReplanDistance) {
            goal_ = goal;
            a->setDestination(goal);
        }
    }
    if (pathComplete()) {
        engine::GameObject* t = Target.get();
        if (t && t == PlayerBack.get()) {
            // The test for the back point comes first: having arrived there, the hostage takes the
            // player as its target again.
            Target = Player;
        } else if (t && engine::Vec3::dot(transform().position() - t->transform().position(),
                                          t->transform().forward()) > 0) {
            Target = PlayerBack;  // met in front: round to the back
        }
        if (clips) crossFade(companion::kIdle);
        // The request to come to the player ends on arrival; later walks use the normal speeds.
        TargetToPlayer = false;
        return;
    }
    // Set from `DefaultSpeed` on each call, so the factors do not multiply up from frame to frame.
    if (TargetToPlayer)
        a->speed = DefaultSpeed * kToPlayerFactor;
    else
        a->speed = distance >= kHurryFrom ? DefaultSpeed * kHurryFactor : DefaultSpeed;
    if (clips) crossFade(movingClip);
}

bool HostageFollow::pathComplete() {
    const engine::NavMeshAgent* a = agent.get();
    if (!a) return false;
    // A side effect that follow() relies on for turning and speed. Without a target the last
    // distance stays.
    if (Target) distance = ReturnDistance();
    // On the mesh: the transform stands the base offset above or below it.
    const engine::Vec3 onMesh = transform().position() - engine::Vec3::up() * a->baseOffset;
    const float r = engine::Vec3::distance(a->destination(), onMesh);
    // Being near is not enough: an agent that still has a path must also have come to a
    // standstill, so passing the goal at speed does not count as arrival.
    return r <= a->stoppingDistance && (!a->hasPath() || a->velocity().length() == 0);
}

float HostageFollow::ReturnDistance() const {
    const engine::GameObject* t = Target.get();
    return t ? engine::Vec3::distance(transform().position(), t->transform().position()) : 0;
}

void HostageFollow::InstantlyTurn(const engine::Vec3& destination) {
    const engine::Vec3 to = destination - transform().position();
    // A direction this short gives no dependable heading, so the rotation stays.
    if (to.length() < kNoTurn) return;
    const float rate = finite(AgentrotSpeed, "turn rate");
    // Turns by a share of the remaining angle, so the turn slows as it closes in: a rate of 5 and
    // a frame of 0.02 s cover a tenth of it.
    transform().setRotation(engine::Quat::slerp(
        transform().rotation(), engine::Quat::lookRotation(to), rate * time().deltaTime()));
}

void HostageFollow::die() {
    // A dead hostage goes nowhere: the agent holds where it is.
    if (engine::NavMeshAgent* a = agent.get()) a->isStopped = true;
    // die() is called again on each frame after the player's death; the flag keeps the clip from
    // restarting and the removal from being scheduled again.
    if (!OnlyOnceDieAnimation) return;
    OnlyOnceDieAnimation = false;
    engine::Animation* an = anim.get();
    engine::AnimationState* death = an ? an->state(companion::kDeath) : nullptr;
    if (an) an->play(companion::kDeath);
    // Waits for the length of the death clip, or not at all if there is none.
    invoke(kDisableObjName, death ? death->length() : 0);
}

// Removes the animation and the stats but keeps the object, so the body stays in the scene in its
// last pose.
void HostageFollow::DisableObj() {
    if (engine::Animation* an = anim.get()) engine().destroy(*an);
    if (auto* s = gameObject().getComponent<CharacterStats>()) engine().destroy(*s);
}

void HostageFollow::crossFade(std::string_view clip) {
    if (engine::Animation* an = anim.get()) an->crossFade(clip);
}

// Puts 0 in place of NaN or infinity, which makes the hostage stand or not turn instead of
// spreading the bad number into its movement. The log flag is shared, so a bad speed and a bad
// turn rate give one warning between them.
float HostageFollow::finite(float value, const char* what) {
    if (std::isfinite(value)) return value;
    if (!nanLogged_)
        log().warning("HostageFollow: {0} {1} is not a number", gameObject().name(), what);
    nanLogged_ = true;
    return 0;
}

}  // namespace game

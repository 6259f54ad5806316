#include "enemies/IKHandler.h"

#include <algorithm>
#include <cmath>

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"

namespace game::AI {

namespace {

using engine::mathf::clamp01;
using engine::mathf::lerp;

constexpr float kFaceDistance = 1e-4f;  ///< m; nearer than this an object keeps its turn

void face(engine::GameObject* g, const engine::Vec3& point) {
    if (g && engine::Vec3::distance(g->transform().position(), point) > kFaceDistance)
        g->transform().lookAt(point);
}

/// A world pose worked out the way Transform does, for turns computed ahead of the transforms.
struct Pose {
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale = engine::Vec3::one();
    bool turned = false;  ///< face() turned this object to its point

    static Pose of(const engine::Transform* t) {
        return t ? Pose{t->position(), t->rotation(), t->lossyScale()} : Pose{};
    }
    /// Turns `t`, a child of this pose, to look at `point` as Transform::lookAt would and
    /// returns its world pose, with Transform's own sums in its order. Only its rotation
    /// changes; where it stands follows from this pose alone.
    /// The world pose of `t`, a child of this pose, as Transform works it out.
    Pose child(const engine::Transform& t) const {
        return {engine::Transform::composePoint(position, rotation, scale, t.localPosition()),
                engine::Transform::composeRotation(rotation, t.localRotation()),
                engine::Vec3::scale(scale, t.localScale())};
    }
    Pose face(engine::Transform& t, const engine::Vec3& point) const {
        const engine::Vec3 at =
            engine::Transform::composePoint(position, rotation, scale, t.localPosition());
        const engine::Vec3 scaled = engine::Vec3::scale(scale, t.localScale());
        // A child standing where its just turned parent stands looks along the same line: its
        // world turn is the parent's, so its own turn is none (lookAt would give the identity
        // to the last bit or two of rounding). The soldier's "IK Holder" sits on the holder.
        if (turned && at == position) {
            if (!(t.localRotation() == engine::Quat::identity()))
                t.setLocalRotation(engine::Quat::identity());
            return {at, rotation, scaled, true};
        }
        const engine::Vec3 dir = point - at;
        // Vec3::distance(at, point) to the bit, and past kFaceDistance dir is never too short
        // for lookAt.
        const bool turn = std::sqrt(dir.sqrLength()) > kFaceDistance;
        if (turn)
            t.setLocalRotation(engine::Transform::localRotationUnder(
                rotation, engine::Quat::lookRotation(dir, engine::Vec3::up())));
        return {at, engine::Transform::composeRotation(rotation, t.localRotation()), scaled, turn};
    }
};

bool atRest(const engine::Transform& t) {
    return t.localPosition() == engine::Vec3::zero() &&
           t.localRotation() == engine::Quat::identity() && t.localScale() == engine::Vec3::one();
}

/// The world pose of `t` where it hangs at most three levels under `holder`, worked out from the
/// holder's parent down without settling the transforms between, which the holder's turn marks
/// again right after. A link at rest adds nothing and is passed over (its sums would only give
/// the same values, bar the sign of a zero). False elsewhere.
bool poseUnder(const engine::Transform& holder, const engine::Transform& t, Pose& pose) {
    constexpr int kDepth = 4;
    const engine::Transform* chain[kDepth];
    int n = 0;
    for (const engine::Transform* at = &t; at != &holder; at = at->parent()) {
        if (!at || n == kDepth - 1) return false;
        chain[n++] = at;
    }
    chain[n++] = &holder;
    pose = Pose::of(holder.parent());
    while (n-- > 0)
        if (n == 0 || !atRest(*chain[n])) pose = pose.child(*chain[n]);
    return true;
}

}  // namespace

void IKHandler::reflect(engine::Reflector<IKHandler>& r) {
    using C = IKHandler;
    r.method(method::kInit, &C::Init)
        .method(method::kTick, &C::Tick)
        .field("lookWeight", &C::lookWeight)
        .field("rightHandIkWeight", &C::rightHandIkWeight)
        .field("leftHandIKweight", &C::leftHandIKweight)
        .field("disableIK", &C::disableIK)
        .field("NotRun", &C::NotRun);
}

void IKHandler::Init() {
    Defaultbodyweight = bodyWeight;
    DefaultheadWeight = headWeight;
    DefaultclampWeight = clampWeight;
    // The helpers live at the scene's top so the body's pose never drags them along.
    if (engine::Scene* scene = gameObject().scene(); scene && !aimHelperRS) {
        aimHelperRS = &scene->create(kAimHelperName);
        aimHelperRS->transform().setPosition(gameObject().transform().position());
        lh_helper = &scene->create(kLeftHandHelperName);
    }
    anim = getComponent<engine::Animator>();
    states = getComponent<CharacterStats>();
    enAI = getComponent<EnemyAI>();
    agent = getComponent<engine::NavMeshAgent>();
}

void IKHandler::onDestroy() {
    if (aimHelperRS) engine().destroy(*aimHelperRS);
    if (lh_helper) engine().destroy(*lh_helper);
}

void IKHandler::Tick() {
    const CharacterStats* s = states.get();
    const bool inCover = s && s->crouch && s->hasCover;
    const bool melee = enAI && enAI->MeeleEnemy;
    if (anim && anim->enabled() && !melee && !inCover) {
        NotRun = true;
        const float dt = time().deltaTime();  // one read for the whole tick
        HandleShoulders();
        aimWeight(dt);
        rightHandWeight(dt);
        leftHandWeight(dt);
        shoulderRotation(dt);
        return;
    }
    NotRun = false;
    targetWeight = lookWeight = 0;
    const float t = kFadeOutRate * time().deltaTime();
    bodyWeight = lerp(bodyWeight, 0, t);
    headWeight = lerp(headWeight, 0, t);
    clampWeight = lerp(clampWeight, 0, t);
    fetchShoulder();
}

void IKHandler::fetchShoulder() {
    engine::Transform* bone =
        anim ? anim->getBoneTransform(engine::HumanBone::RightShoulder) : nullptr;
    engine::GameObject* shoulder = bone ? &bone->gameObject() : nullptr;
    // Out of the pass this runs every tick; the reference is made anew only when the bone
    // changes.
    if (rightShoulder.get() != shoulder) rightShoulder = shoulder;
}

void IKHandler::HandleShoulders() {
    if (!rightShoulder) {
        fetchShoulder();
        return;
    }
    if (weaponHolder) weaponHolder->transform().setPosition(rightShoulder->transform().position());
}

void IKHandler::AimWeight() {
    aimWeight(time().deltaTime());
}

void IKHandler::aimWeight(float dt) {
    const CharacterStats* s = states.get();
    const engine::NavMeshAgent* a = agent.get();
    bool aimAt = s && s->aim && !s->reloading && a && a->isOnNavMesh() && a->isStopped;
    if (aimAt && aimHelperRS) {
        const engine::Transform& root = gameObject().transform();
        const engine::Vec3 toHelper = aimHelperRS->transform().position() - root.position();
        aimAt = engine::Vec3::angle(root.forward(), toHelper) < kAimCone;
    }
    targetWeight = aimAt && !disableIK ? 1.0f : 0.0f;
    const float rate = aimAt ? kLookInRate : kLookOutRate;
    lookWeight = lerp(lookWeight, targetWeight, rate * dt);
}

void IKHandler::HandleRightHandIKWeight() {
    rightHandWeight(time().deltaTime());
}

void IKHandler::rightHandWeight(float dt) {
    targetRHweight = disableRH || disableIK ? 0 : lookWeight;
    rightHandIkWeight = lerp(rightHandIkWeight, targetRHweight, kHandRate * dt);
}

void IKHandler::HandleLeftHandIKWeight() {
    leftHandWeight(time().deltaTime());
}

void IKHandler::leftHandWeight(float dt) {
    const bool reloading = states && states->reloading;
    float rate = LHIK_dis_notAiming ? kLeftHandQuickRate : kHandRate;
    targetLHweight = LHIK_dis_notAiming ? 0 : 1;
    if (disableLH || disableIK || reloading) {
        targetLHweight = 0;
        rate = kHandRate;
    }
    if (lh_helper && leftHandIkTarget) {
        const engine::Transform& target = leftHandIkTarget->transform();
        Pose pose;
        if (!weaponHolder || !poseUnder(weaponHolder->transform(), target, pose))
            pose = Pose::of(&target);
        lh_helper->transform().setPositionAndRotation(pose.position, pose.rotation);
    }
    leftHandIKweight = lerp(leftHandIKweight, targetLHweight, rate * dt);
}

void IKHandler::HandleShoulderRotation() {
    shoulderRotation(time().deltaTime());
}

void IKHandler::shoulderRotation(float dt) {
    if (!aimHelperRS || !states) return;
    const engine::Vec3 look = states->lookPosition;
    engine::Transform& helper = aimHelperRS->transform();
    if (engine::Vec3::distance(helper.position(), look) > kOverrideDistance) {
        if (EnemyAI* ai = enAI.get()) ai->joinOverride();
    }
    helper.setPosition(engine::Vec3::lerp(helper.position(), look, clamp01(kHelperRate * dt)));
    const engine::Vec3 aim = helper.position();
    if (turnChain(aim)) return;
    face(weaponHolder.get(), aim);
    if (rightHandIkTarget) {
        face(rightHandIkTarget->transform().parent()
                 ? &rightHandIkTarget->transform().parent()->gameObject()
                 : nullptr,
             aim);
        face(rightHandIkTarget.get(), aim);
    }
}

bool IKHandler::turnChain(const engine::Vec3& aim) {
    // The usual rig: the hand target's parent a child of the holder. Each turn starts from
    // where the one above left it; worked out here from one read of the holder's pose and set
    // as local rotations, the holder's subtree is marked once instead of three times and no
    // turn reads a parent's world rotation back or inverts it again.
    if (!weaponHolder || !rightHandIkTarget) return false;
    engine::Transform& holder = weaponHolder->transform();
    engine::Transform& target = rightHandIkTarget->transform();
    engine::Transform* middle = target.parent();
    if (!middle || middle->parent() != &holder) return false;
    Pose::of(holder.parent()).face(holder, aim).face(*middle, aim).face(target, aim);
    return true;
}

void IKHandler::DefaultValues() {
    bodyWeight = Defaultbodyweight;
    headWeight = DefaultheadWeight;
    clampWeight = DefaultclampWeight;
    disableRH = false;
    NotRun = true;
}

void IKHandler::onAnimatorIK(int /*layer*/) {
    engine::Animator* a = anim.get();
    if (!NotRun || !a) return;
    using engine::AvatarIKGoal;
    using engine::AvatarIKHint;
    a->setLookAtWeight(lookWeight, bodyWeight, headWeight, headWeight, clampWeight);
    if (overrideLookTarget)
        a->setLookAtPosition(overrideLookTarget->transform().position());
    else if (states)
        a->setLookAtPosition(states->lookPosition);

    const float lw = leftHandIkTarget ? leftHandIKweight : 0;
    a->setIKPositionWeight(AvatarIKGoal::LeftHand, lw);
    a->setIKRotationWeight(AvatarIKGoal::LeftHand, lw);
    if (leftHandIkTarget) {
        a->setIKPosition(AvatarIKGoal::LeftHand, lh_helper
                                                     ? lh_helper->transform().position()
                                                     : leftHandIkTarget->transform().position());
        a->setIKRotation(AvatarIKGoal::LeftHand, leftHandIkTarget->transform().rotation());
    }
    const float rw = rightHandIkTarget ? rightHandIkWeight : 0;
    a->setIKPositionWeight(AvatarIKGoal::RightHand, rw);
    a->setIKRotationWeight(AvatarIKGoal::RightHand, rw);
    if (rightHandIkTarget) {
        a->setIKPosition(AvatarIKGoal::RightHand, rightHandIkTarget->transform().position());
        const engine::GameObject* rot =
            rightHandIKRotation ? rightHandIKRotation.get() : rightHandIkTarget.get();
        a->setIKRotation(AvatarIKGoal::RightHand, rot->transform().rotation());
    }
    a->setIKHintPositionWeight(AvatarIKHint::RightElbow, rightElbowTarget ? rightHandIkWeight : 0);
    if (rightElbowTarget)
        a->setIKHintPosition(AvatarIKHint::RightElbow, rightElbowTarget->transform().position());
    a->setIKHintPositionWeight(AvatarIKHint::LeftElbow, leftElbowTarget ? leftHandIKweight : 0);
    if (leftElbowTarget)
        a->setIKHintPosition(AvatarIKHint::LeftElbow, leftElbowTarget->transform().position());
}

}  // namespace game::AI

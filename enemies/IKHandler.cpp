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
#include "engine/core/math/AngleBound.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"

namespace game::AI {

namespace {

using engine::mathf::clamp01;
using engine::mathf::lerp;

constexpr float kFaceDistance = 1e-4f;  ///< m; nearer than this an object keeps its turn
/// The aim cone's angle is only compared with: an aiming soldier asks every step.
constexpr engine::AngleBound kAimBound{IKHandler::kAimCone};

/// Transform::parent(), inline here: the aim steps walk a few links every tick.
engine::Transform* parentOf(const engine::Transform& t) {
    engine::GameObject* p = t.gameObject().parent();
    return p ? &p->transform() : nullptr;
}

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
    /// The world pose of `t`, a child of this pose, as Transform works it out.
    Pose child(const engine::Transform& t) const {
        return {engine::Transform::composePoint(position, rotation, scale, t.localPosition()),
                engine::Transform::composeRotation(rotation, t.localRotation()),
                engine::Vec3::scale(scale, t.localScale())};
    }
    /// Turns `t`, a child of this pose, to look at `point` as Transform::lookAt would and
    /// returns its world pose, with Transform's own sums in its order. Only its rotation
    /// changes; where it stands follows from this pose alone.
    Pose face(engine::Transform& t, const engine::Vec3& point) const {
        return faceFrom(
            t, point, engine::Transform::composePoint(position, rotation, scale, t.localPosition()),
            engine::Vec3::scale(scale, t.localScale()), true);
    }
    /// face() for a child whose world position `at` and scale `scaled` were worked out from
    /// this pose already; without `world` the rotation of the pose it returns is left out.
    Pose faceFrom(engine::Transform& t, const engine::Vec3& point, const engine::Vec3& at,
                  const engine::Vec3& scaled, bool world) const {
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
        if (!world) return {at, {}, scaled, turn};
        return {at, engine::Transform::composeRotation(rotation, t.localRotation()), scaled, turn};
    }
};

bool atRest(const engine::Transform& t) {
    return t.localPosition() == engine::Vec3::zero() &&
           t.localRotation() == engine::Quat::identity() && t.localScale() == engine::Vec3::one();
}

/// The holder's place as the left hand's step works it out: the turn that follows starts from
/// it instead of reading the holder's parent and working the holder's position out again.
struct Stance {
    engine::Quat above;       ///< the holder's parent's world rotation
    engine::Vec3 at, scaled;  ///< the holder's world position and scale
    bool known = false;
};

/// The world pose of `t` where it hangs at most three levels under `holder`, worked out from the
/// holder's parent down without settling the transforms between, which the holder's turn marks
/// again right after. A link at rest adds nothing and is passed over (its sums would only give
/// the same values, bar the sign of a zero). False elsewhere. The holder's own pose goes to
/// `stance` unless the holder, at rest, was passed over.
bool poseUnder(const engine::Transform& holder, const engine::Transform& t, Pose& pose,
               Stance* stance) {
    constexpr int kDepth = 4;
    const engine::Transform* chain[kDepth];
    int n = 0;
    for (const engine::Transform* at = &t; at != &holder; at = parentOf(*at)) {
        if (!at || n == kDepth - 1) return false;
        chain[n++] = at;
    }
    const int top = n;
    chain[n++] = &holder;
    pose = Pose::of(parentOf(holder));
    if (stance) stance->above = pose.rotation;
    while (n-- > 0) {
        if (n != 0 && atRest(*chain[n])) continue;
        pose = pose.child(*chain[n]);
        if (stance && n == top) {
            stance->at = pose.position;
            stance->scaled = pose.scale;
            stance->known = true;
        }
    }
    return true;
}

}  // namespace

struct IKHandler::HolderPose : Stance {};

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
        aimSteps(time().deltaTime());  // one read of the frame time for the whole tick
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

#if !defined(__SSE2__)
// Without the lanes of IKHandler_aim.cpp, the steps one by one.
void IKHandler::aimSteps(float dt) {
    HandleShoulders();
    aimWeight(dt);
    rightHandWeight(dt);
    HolderPose holder;
    leftHandWeight(dt, &holder);
    shoulderRotation(dt, &holder);
}
#endif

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
        aimAt = kAimBound.notReachedBy(root.forward(), toHelper);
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

void IKHandler::fadeLeftHand(float dt) {
    const bool reloading = states && states->reloading;
    float rate = LHIK_dis_notAiming ? kLeftHandQuickRate : kHandRate;
    targetLHweight = LHIK_dis_notAiming ? 0 : 1;
    if (disableLH || disableIK || reloading) {
        targetLHweight = 0;
        rate = kHandRate;
    }
    leftHandIKweight = lerp(leftHandIKweight, targetLHweight, rate * dt);
}

void IKHandler::leftHandWeight(float dt, HolderPose* holder) {
    if (lh_helper && leftHandIkTarget) {
        const engine::Transform& target = leftHandIkTarget->transform();
        Pose pose;
        if (!weaponHolder || !poseUnder(weaponHolder->transform(), target, pose, holder))
            pose = Pose::of(&target);
        lh_helper->transform().setPositionAndRotation(pose.position, pose.rotation);
    }
    fadeLeftHand(dt);  // the helper's place and the weight do not depend on each other
}

void IKHandler::HandleShoulderRotation() {
    shoulderRotation(time().deltaTime());
}

void IKHandler::shoulderRotation(float dt, const HolderPose* holder) {
    if (!aimHelperRS || !states) return;
    const engine::Vec3 look = states->lookPosition;
    engine::Transform& helper = aimHelperRS->transform();
    if (engine::Vec3::distance(helper.position(), look) > kOverrideDistance) {
        if (EnemyAI* ai = enAI.get()) ai->joinOverride();
    }
    helper.setPosition(engine::Vec3::lerp(helper.position(), look, clamp01(kHelperRate * dt)));
    const engine::Vec3 aim = helper.position();
    // The holder's pose from the left hand's step still holds unless a helper moved since is
    // the holder or above it, which a helper without children cannot be.
    const bool still = holder && holder->known && aimHelperRS->childCount() == 0 &&
                       (!lh_helper || lh_helper->childCount() == 0);
    if (!turnChain(aim, still ? holder : nullptr)) turnEach(aim);
}

void IKHandler::turnEach(const engine::Vec3& aim) {
    face(weaponHolder.get(), aim);
    if (rightHandIkTarget) {
        face(rightHandIkTarget->transform().parent()
                 ? &rightHandIkTarget->transform().parent()->gameObject()
                 : nullptr,
             aim);
        face(rightHandIkTarget.get(), aim);
    }
}

bool IKHandler::turnChain(const engine::Vec3& aim, const HolderPose* stance) {
    // The usual rig: the hand target's parent a child of the holder. Each turn starts from
    // where the one above left it; worked out here from one read of the holder's pose and set
    // as local rotations, the holder's subtree is marked once instead of three times and no
    // turn reads a parent's world rotation back or inverts it again.
    if (!weaponHolder || !rightHandIkTarget) return false;
    engine::Transform& holder = weaponHolder->transform();
    engine::Transform& target = rightHandIkTarget->transform();
    engine::Transform* middle = parentOf(target);
    if (!middle || parentOf(*middle) != &holder) return false;
    const Pose turned =
        stance ? Pose{{}, stance->above}.faceFrom(holder, aim, stance->at, stance->scaled, true)
               : Pose::of(parentOf(holder)).face(holder, aim);
    // The target's world rotation is read by nobody here: it is left for its transform to work
    // out.
    const Pose above = turned.face(*middle, aim);
    above.faceFrom(target, aim,
                   engine::Transform::composePoint(above.position, above.rotation, above.scale,
                                                   target.localPosition()),
                   engine::Vec3::scale(above.scale, target.localScale()), false);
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

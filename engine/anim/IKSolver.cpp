#include "engine/anim/IKSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

/// mathf::clamp01 (NaN to 0), here where every reach runs it.
float unit(float v) {
    return !(v >= 0) ? 0.0f : (v > 1 ? 1.0f : v);
}

/// Vec3::lerp: `a` towards `b` by `t` clamped to [0, 1].
Vec3 towards(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * unit(t);
}

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// A world pose worked out with the sums Transform settles its poses with (composePoint,
/// composeRotation): the solver turns a bone and then reads its children, whose poses would
/// be settled only to be thrown away by the next turn. The same operations give the same bits.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;

    static Pose of(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }
    /// The pose of `t`, a child of this one.
    Pose child(const Transform& t) const {
        return {point(t), Transform::composeRotation(rotation, t.localRotation()),
                Vec3::scale(scale, t.localScale())};
    }
    /// Where `t`, a child of this pose, stands.
    Vec3 point(const Transform& t) const {
        return Transform::composePoint(position, rotation, scale, t.localPosition());
    }
};

/// Transform::setRotation(world) of `bone`, whose parent turns by `parent` (null: no parent);
/// returns the bone's world rotation after it.
Quat turnTo(Transform& bone, const Quat* parent, const Quat& world) {
    bone.setLocalRotation(parent ? Transform::localRotationUnder(*parent, world) : world);
    return parent ? Transform::composeRotation(*parent, bone.localRotation())
                  : bone.localRotation();
}

Vec3 perpendicular(const Vec3& d) {
    Vec3 p = Vec3::cross(d, Vec3::up());
    if (p.sqrLength() < 1e-6f) p = Vec3::cross(d, Vec3::right());
    return p.normalized();
}

/// Where the elbow goes and where the hand ends up, for an arm from shoulder `a` through
/// elbow `b` to hand `c` reaching for `goal`; false when the arm or the reach is too short.
bool bendArm(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& goal, float weight,
             const Vec3* hint, float hintWeight, Vec3& elbow, Vec3& reached) {
    constexpr float kMinLength = IKSolver::kMinLength, kReachSlack = IKSolver::kReachSlack;
    const float lab = Vec3::distance(a, b), lbc = Vec3::distance(b, c);
    if (lab < kMinLength || lbc < kMinLength) return false;

    const Vec3 target = towards(c, goal, weight);
    Vec3 toTarget = target - a;
    float d = toTarget.length();
    if (d < kMinLength) return false;
    const Vec3 dir = toTarget / d;
    const float reach = lab + lbc;
    d = std::clamp(d, std::fabs(lab - lbc) + kReachSlack * reach, reach * (1 - kReachSlack));

    // The bend plane holds the shoulder-goal line and the pole: the hint, else the elbow.
    Vec3 pole = b;
    if (hint && finite(*hint) && hintWeight > 0) pole = towards(b, *hint, unit(hintWeight));
    Vec3 bend = Vec3::projectOnPlane(pole - a, dir);
    if (bend.sqrLength() < kMinLength * kMinLength) bend = Vec3::projectOnPlane(b - a, dir);
    bend = bend.sqrLength() < kMinLength * kMinLength ? perpendicular(dir) : bend.normalized();

    // Law of cosines for the angle at the shoulder.
    float cosA = std::clamp((lab * lab + d * d - lbc * lbc) / (2 * lab * d), -1.0f, 1.0f);
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    elbow = a + dir * (lab * cosA) + bend * (lab * sinA);
    reached = a + dir * d;
    return true;
}

/// Each bone the parent of the next: the arm's poses can be worked out along it.
bool plainArm(const Transform& upper, const Transform& lower, const Transform& end) {
    return lower.gameObject().parent() == &upper.gameObject() &&
           end.gameObject().parent() == &lower.gameObject();
}

/// solveTwoBone past its checks, for bones with others between them: the transforms settle
/// every pose on the way.
void solveAnyArm(Transform& upper, Transform& lower, Transform& end, const Vec3& goal, float weight,
                 const Vec3* hint, float hintWeight) {
    Vec3 elbow, reached;
    const Vec3 a = upper.position(), b = lower.position(), c = end.position();
    if (!bendArm(a, b, c, goal, weight, hint, hintWeight, elbow, reached)) return;
    upper.setRotation(Quat::fromToRotation(b - a, elbow - a) * upper.rotation());
    const Vec3 b2 = lower.position(), c2 = end.position();
    lower.setRotation(Quat::fromToRotation(c2 - b2, reached - b2) * lower.rotation());
}

/// solveTwoBone past its checks, for a plain arm: the forearm and the hand are worked out from
/// the upper arm, the one pose read from the transforms, and only the two turns are written.
/// Returns the forearm's world rotation after them.
Quat solvePlainArm(Transform& upper, Transform& lower, Transform& end, const Vec3& goal,
                   float weight, const Vec3* hint, float hintWeight) {
    const Transform* shoulder = upper.parent();
    const Quat shoulderTurn = shoulder ? shoulder->rotation() : Quat::identity();
    const Pose upperPose = Pose::of(upper), lowerPose = upperPose.child(lower);
    const Vec3 a = upperPose.position, b = lowerPose.position, c = lowerPose.point(end);
    Vec3 elbow, reached;
    if (!bendArm(a, b, c, goal, weight, hint, hintWeight, elbow, reached))
        return lowerPose.rotation;
    Pose turned = upperPose;
    turned.rotation = turnTo(upper, shoulder ? &shoulderTurn : nullptr,
                             Quat::fromToRotation(b - a, elbow - a) * upperPose.rotation);
    const Pose lowerTurned = turned.child(lower);
    const Vec3 b2 = lowerTurned.position, c2 = lowerTurned.point(end);
    return turnTo(lower, &turned.rotation,
                  Quat::fromToRotation(c2 - b2, reached - b2) * lowerTurned.rotation);
}

/// rotateTo past its checks, `end`'s parent turning by `parentTurn` (null: no parent). The
/// hand's own pose is not settled: it is turned right after.
void rotateUnder(Transform& end, const Quat* parentTurn, const Quat& goal, float weight) {
    const Quat now = parentTurn ? Transform::composeRotation(*parentTurn, end.localRotation())
                                : end.localRotation();
    turnTo(end, parentTurn, Quat::slerp(now, goal.normalized(), weight));
}

/// Turns `bone` so that its forward points along `want`, by `share` of the way, never more
/// than `maxDegrees`.
void turnTowards(Transform& bone, const Vec3& want, float share, float maxDegrees) {
    if (!(share > 0) || want.sqrLength() < IKSolver::kMinLength * IKSolver::kMinLength) return;
    Quat full = Quat::fromToRotation(bone.forward(), want);
    float angle = Quat::angle(Quat::identity(), full);
    float limit = std::min(angle, maxDegrees) * std::min(share, 1.0f);
    if (angle < 1e-4f || limit <= 0) return;
    Quat part = Quat::slerp(Quat::identity(), full, limit / angle);
    bone.setRotation(part * bone.rotation());
}

}  // namespace

void IKSolver::solveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vec3& goal,
                            float weight, const Vec3* hint, float hintWeight) {
    weight = unit(weight);
    if (!(weight > 0) || !finite(goal)) return;
    if (plainArm(upper, lower, end))
        solvePlainArm(upper, lower, end, goal, weight, hint, hintWeight);
    else
        solveAnyArm(upper, lower, end, goal, weight, hint, hintWeight);
}

void IKSolver::rotateTo(Transform& end, const Quat& goal, float weight) {
    weight = unit(weight);
    if (!(weight > 0) || !finite(goal)) return;
    const Transform* parent = end.parent();
    const Quat parentTurn = parent ? parent->rotation() : Quat::identity();
    rotateUnder(end, parent ? &parentTurn : nullptr, goal, weight);
}

void IKSolver::reach(Transform& upper, Transform& lower, Transform& end, const Vec3& goal,
                     float weight, const Vec3* hint, float hintWeight, const Quat& turn,
                     float turnWeight) {
    const float w = unit(weight);
    if (!(w > 0) || !finite(goal) || !plainArm(upper, lower, end)) {
        solveTwoBone(upper, lower, end, goal, weight, hint, hintWeight);
        rotateTo(end, turn, turnWeight);
        return;
    }
    const Quat forearm = solvePlainArm(upper, lower, end, goal, w, hint, hintWeight);
    turnWeight = unit(turnWeight);
    if (turnWeight > 0 && finite(turn)) rotateUnder(end, &forearm, turn, turnWeight);
}

void IKSolver::lookAt(Transform* body, Transform* head, const Vec3& target, float weight,
                      float bodyWeight, float headWeight, float clampWeight) {
    weight = unit(weight);
    if (!(weight > 0) || !finite(target)) return;
    const float maxDegrees = kMaxLookAngle * (1 - 0.5f * unit(clampWeight));
    if (body)
        turnTowards(*body, target - body->position(), weight * kBodyShare * unit(bodyWeight),
                    maxDegrees);
    if (head) turnTowards(*head, target - head->position(), weight * unit(headWeight), maxDegrees);
}

}  // namespace engine

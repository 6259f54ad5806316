#include "engine/anim/IKSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Mathf.h"

namespace engine {

namespace {

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Vec3 perpendicular(const Vec3& d) {
    Vec3 p = Vec3::cross(d, Vec3::up());
    if (p.sqrLength() < 1e-6f) p = Vec3::cross(d, Vec3::right());
    return p.normalized();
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
    weight = mathf::clamp01(weight);
    if (!(weight > 0) || !finite(goal)) return;
    const Vec3 a = upper.position(), b = lower.position(), c = end.position();
    const float lab = Vec3::distance(a, b), lbc = Vec3::distance(b, c);
    if (lab < kMinLength || lbc < kMinLength) return;

    const Vec3 target = Vec3::lerp(c, goal, weight);
    Vec3 toTarget = target - a;
    float d = toTarget.length();
    if (d < kMinLength) return;
    const Vec3 dir = toTarget / d;
    const float reach = lab + lbc;
    d = std::clamp(d, std::fabs(lab - lbc) + kReachSlack * reach, reach * (1 - kReachSlack));

    // The bend plane holds the shoulder-goal line and the pole: the hint, else the elbow.
    Vec3 pole = b;
    if (hint && finite(*hint) && hintWeight > 0)
        pole = Vec3::lerp(b, *hint, mathf::clamp01(hintWeight));
    Vec3 bend = Vec3::projectOnPlane(pole - a, dir);
    if (bend.sqrLength() < kMinLength * kMinLength) bend = Vec3::projectOnPlane(b - a, dir);
    bend = bend.sqrLength() < kMinLength * kMinLength ? perpendicular(dir) : bend.normalized();

    // Law of cosines for the angle at the shoulder.
    float cosA = std::clamp((lab * lab + d * d - lbc * lbc) / (2 * lab * d), -1.0f, 1.0f);
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const Vec3 elbow = a + dir * (lab * cosA) + bend * (lab * sinA);

    upper.setRotation(Quat::fromToRotation(b - a, elbow - a) * upper.rotation());
    const Vec3 b2 = lower.position(), c2 = end.position();
    const Vec3 reached = a + dir * d;
    lower.setRotation(Quat::fromToRotation(c2 - b2, reached - b2) * lower.rotation());
}

void IKSolver::rotateTo(Transform& end, const Quat& goal, float weight) {
    weight = mathf::clamp01(weight);
    if (!(weight > 0) || !finite(goal)) return;
    end.setRotation(Quat::slerp(end.rotation(), goal.normalized(), weight));
}

void IKSolver::lookAt(Transform* body, Transform* head, const Vec3& target, float weight,
                      float bodyWeight, float headWeight, float clampWeight) {
    weight = mathf::clamp01(weight);
    if (!(weight > 0) || !finite(target)) return;
    const float maxDegrees = kMaxLookAngle * (1 - 0.5f * mathf::clamp01(clampWeight));
    if (body)
        turnTowards(*body, target - body->position(),
                    weight * kBodyShare * mathf::clamp01(bodyWeight), maxDegrees);
    if (head)
        turnTowards(*head, target - head->position(), weight * mathf::clamp01(headWeight),
                    maxDegrees);
}

}  // namespace engine

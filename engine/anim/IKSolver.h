// Inverse kinematics for placeholder bodies: a two-bone solver that bends an arm so its hand
// reaches a goal, and a look-at that turns the chest and head towards a point. Rotations
// only; bone lengths and the rest of the hierarchy are left as they are.
#pragma once

#include "engine/core/Transform.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {

class IKSolver {
public:
    /// Bones shorter than this, or goals this close to the shoulder, are not solved.
    static constexpr float kMinLength = 1e-4f;  // scene units
    /// How far short of full stretch an out-of-reach goal leaves the arm, as a share of its
    /// length, so the elbow keeps a bend plane.
    static constexpr float kReachSlack = 1e-3f;
    /// The largest turn look-at gives a bone, in degrees, at clamp weight 0; clamp weight 1
    /// halves it.
    static constexpr float kMaxLookAngle = 90;
    /// The share of a look-at turn that the chest (or spine) takes at body weight 1.
    static constexpr float kBodyShare = 0.5f;

    /// Turns `upper` and `lower` so that `end` (the hand) moves towards `goal` by `weight`
    /// (0..1). A goal out of reach stretches the arm towards it. The elbow bends towards
    /// `hint` by `hintWeight` when given, else it keeps its current bend plane. Non-finite
    /// goals are ignored.
    static void solveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vec3& goal,
                             float weight, const Vec3* hint = nullptr, float hintWeight = 0);
    /// Turns `end` towards the world rotation `goal` by `weight` (0..1).
    static void rotateTo(Transform& end, const Quat& goal, float weight);
    /// solveTwoBone, then rotateTo(end, turn, turnWeight), to the bit; an arm whose bones are
    /// parent and child carries its poses from the one to the other instead of settling them.
    static void reach(Transform& upper, Transform& lower, Transform& end, const Vec3& goal,
                      float weight, const Vec3* hint, float hintWeight, const Quat& turn,
                      float turnWeight);
    /// Turns `body` (chest or spine, may be null) and then `head` (may be null) so that their
    /// forward axes point towards `target`, each limited by the clamp weight.
    static void lookAt(Transform* body, Transform* head, const Vec3& target, float weight,
                       float bodyWeight, float headWeight, float clampWeight);
};

}  // namespace engine

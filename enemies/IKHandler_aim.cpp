// The aiming steps of IKHandler::Tick in one pass: the holder's move to the shoulder, the
// weights, the left hand's helper and the turns. The holder's parent is read once for all of
// them, and the world poses are worked out four lanes at a time in registers, each lane doing
// Transform's sums in its order (a subtraction as the addition of the negated term), so the
// poses are those of the steps made one by one, to the bit.
#include <cmath>

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/IKHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/PoseLanes.h"

namespace game::AI {

#if defined(__SSE2__)

namespace {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

constexpr float kFaceDistance = 1e-4f;  ///< m; as the steps one by one

using namespace engine::poselanes;

/// A world pose in lanes, and whether the last turn turned it.
struct Lanes {
    __m128 position, rotation, scale;
    bool turned = false;

    static Lanes of(const Transform* t) {
        if (!t) return {_mm_setzero_ps(), load4(Quat::identity()), load3(Vec3::one())};
        return {load3(t->position()), load4(t->rotation()), load3(t->lossyScale())};
    }
    /// Transform::composePoint from this pose.
    __m128 point(const Vec3& local) const {
        return _mm_add_ps(position, turnVector(rotation, _mm_mul_ps(scale, load3(local))));
    }
    __m128 scaled(const Vec3& local) const { return _mm_mul_ps(scale, load3(local)); }
    /// The world pose of `t`, a child of this pose.
    Lanes child(const Transform& t) const {
        return {point(t.localPosition()), turnQuat(rotation, load4(t.localRotation())),
                scaled(t.localScale())};
    }
    /// Turns `t`, a child of this pose standing at `at` with world scale `scale`, to look at
    /// `aim` as the steps one by one do, and gives its world pose; without `world` its
    /// rotation is left out. Inline, so that the poses stay in registers from turn to turn.
    [[gnu::always_inline]] Lanes face(Transform& t, const Vec3& aim, __m128 at, __m128 size,
                                      bool world, const __m128* inverse = nullptr) const {
        const Vec3 where = vec3(at);
        if (turned && where == vec3(position)) {
            if (!(t.localRotation() == Quat::identity())) t.setLocalRotation(Quat::identity());
            return {at, rotation, size, true};
        }
        const Vec3 dir = aim - where;
        const bool turn = std::sqrt(dir.sqrLength()) > kFaceDistance;
        if (turn)
            t.setLocalRotation(quat(turnQuat(inverse ? *inverse : load4(quat(rotation).inverse()),
                                             load4(Quat::lookRotation(dir, Vec3::up())))));
        if (!world) return {at, rotation, size, turn};
        return {at, turnQuat(rotation, load4(t.localRotation())), size, turn};
    }
};

engine::Transform* parentOf(const engine::Transform& t) {
    engine::GameObject* p = t.gameObject().parent();
    return p ? &p->transform() : nullptr;
}

bool atRest(const engine::Transform& t) {
    return t.localPosition() == Vec3::zero() && t.localRotation() == Quat::identity() &&
           t.localScale() == Vec3::one();
}

}  // namespace

/// What the pass carries from step to step: the holder's parent as read when the holder
/// moved (nothing the pass does in between moves it), and the holder's pose from the left
/// hand's step.
struct IKHandler::AimPass {
    Lanes above{};
    bool aboveRead = false;
    __m128 aboveInverse{};  ///< above's inverse turn, when the holder's move read it
    bool inverseKnown = false;
    Lanes holder{};  ///< position and scale only
    bool holderKnown = false;
};

void IKHandler::aimSteps(float dt) {
    AimPass pass;
    moveHolder(pass);
    aimWeight(dt);
    rightHandWeight(dt);
    leftHandHelper(dt, pass);
    turnToAim(dt, pass);
}

void IKHandler::moveHolder(AimPass& pass) {
    if (!rightShoulder) {
        fetchShoulder();
        return;
    }
    if (!weaponHolder) return;
    engine::Transform& holder = weaponHolder->transform();
    const Vec3 shoulder = rightShoulder->transform().position();
    const engine::Transform* parent = parentOf(holder);
    if (!parent) {
        holder.setLocalPosition(shoulder);
        return;
    }
    // Transform::setPosition under the parent, its inverse turn of the point.
    pass.above = Lanes::of(parent);
    pass.aboveRead = true;
    pass.aboveInverse = load4(parent->rotation().inverse());
    pass.inverseKnown = true;
    holder.setLocalPosition(vec3(divideSafely(
        turnVector(pass.aboveInverse, _mm_sub_ps(load3(shoulder), pass.above.position)),
        pass.above.scale)));
}

void IKHandler::leftHandHelper(float dt, AimPass& pass) {
    if (lh_helper && leftHandIkTarget) {
        const engine::Transform& target = leftHandIkTarget->transform();
        // The target's pose from the holder's parent down when it hangs at most three links
        // under the holder, links at rest passed over as the steps one by one do; read
        // elsewhere.
        constexpr int kDepth = 4;
        const engine::Transform* chain[kDepth];
        int n = 0;
        bool under = weaponHolder != nullptr;
        if (under) {
            const engine::Transform& holder = weaponHolder->transform();
            for (const engine::Transform* at = &target; at != &holder; at = parentOf(*at)) {
                if (!at || n == kDepth - 1) {
                    under = false;
                    break;
                }
                chain[n++] = at;
            }
            if (under) chain[n++] = &holder;
        }
        Lanes pose;
        if (under) {
            const int top = n - 1;
            if (!pass.aboveRead) {
                pass.above = Lanes::of(parentOf(*chain[top]));
                pass.aboveRead = true;
            }
            pose = pass.above;
            while (n-- > 0) {
                if (n != 0 && atRest(*chain[n])) continue;
                pose = pose.child(*chain[n]);
                if (n == top) {
                    pass.holder = pose;
                    pass.holderKnown = true;
                }
            }
        } else {
            pose = Lanes::of(&target);
        }
        engine::Transform& helper = lh_helper->transform();
        if (parentOf(helper)) {
            helper.setPositionAndRotation(vec3(pose.position), quat(pose.rotation));
        } else {
            // At the scene's top the world pose is the local one.
            helper.setLocalPosition(vec3(pose.position));
            helper.setLocalRotation(quat(pose.rotation));
        }
    }
    fadeLeftHand(dt);
}

void IKHandler::turnToAim(float dt, const AimPass& pass) {
    if (!aimHelperRS || !states) return;
    const Vec3 look = states->lookPosition;
    engine::Transform& helper = aimHelperRS->transform();
    // The helper stands at the scene's top, where its world position is its local one: read
    // and set there, without settling it twice and turning the point through no parent.
    const bool top = parentOf(helper) == nullptr;
    const Vec3 from = top ? helper.localPosition() : helper.position();
    if (Vec3::distance(from, look) > kOverrideDistance) {
        if (EnemyAI* ai = enAI.get()) ai->joinOverride();
    }
    const float share = engine::mathf::clamp01(kHelperRate * dt);
    Vec3 aim;
    if (top) {
        aim = from + (look - from) * share;  // Vec3::lerp's sum
        helper.setLocalPosition(aim);
    } else {
        helper.setPosition(Vec3::lerp(from, look, share));
        aim = helper.position();
    }
    engine::Transform* middle =
        weaponHolder && rightHandIkTarget ? parentOf(rightHandIkTarget->transform()) : nullptr;
    if (!middle || parentOf(*middle) != &weaponHolder->transform()) {
        turnEach(aim);
        return;
    }
    engine::Transform& holder = weaponHolder->transform();
    engine::Transform& target = rightHandIkTarget->transform();
    // The holder's pose from the left hand's step still holds unless a helper moved since is
    // the holder or above it, which a helper without children cannot be.
    const bool still = pass.holderKnown && aimHelperRS->childCount() == 0 &&
                       (!lh_helper || lh_helper->childCount() == 0);
    Lanes turned;
    if (still) {
        Lanes above = pass.above;
        above.turned = false;
        // The holder's move turned the same rotation round already.
        turned = above.face(holder, aim, pass.holder.position, pass.holder.scale, true,
                            pass.inverseKnown ? &pass.aboveInverse : nullptr);
    } else {
        const Lanes above = Lanes::of(parentOf(holder));
        turned = above.face(holder, aim, above.point(holder.localPosition()),
                            above.scaled(holder.localScale()), true);
    }
    const Lanes over = turned.face(*middle, aim, turned.point(middle->localPosition()),
                                   turned.scaled(middle->localScale()), true);
    over.face(target, aim, over.point(target.localPosition()), over.scaled(target.localScale()),
              false);
}

#endif

}  // namespace game::AI

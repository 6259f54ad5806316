// A character that code walks around: a capsule that slides along walls, climbs steps and
// walkable slopes, and reports what it touched. It is a collider too (triggers and queries
// see it), but it moves only when told to.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/CapsuleShape.h"

namespace engine {

/// move() sweeps the capsule in three passes: up by the step offset (when it stood on
/// ground), along the motion's horizontal part (sliding along what it meets, at most
/// kMaxSlides times), then down by the lift and the motion's downward part. Ground whose
/// slope is at most slopeLimit holds the character (Below, grounded); steeper surfaces act
/// as walls (Sides) and the downward motion slides along them. The capsule keeps skinWidth
/// from what it touches. It collides with solid colliders on the layers its own layer meets,
/// not with triggers, and not with colliders on its own object or its children.
class CharacterController : public Behaviour<CharacterController, CapsuleShape> {
public:
    static constexpr int kMaxSlides = 4;       ///< sliding passes per move
    static constexpr float kMinSkin = 0.001f;  ///< m

    CharacterController() = default;
    /// Copies the settings; the copy starts still and ungrounded.
    CharacterController(const CharacterController& o);
    CharacterController& operator=(const CharacterController&) = delete;

    float slopeLimit = 45;           ///< degrees: steepest ground that holds the character
    float stepOffset = 0.3f;         ///< m: highest step it climbs
    float skinWidth = 0.08f;         ///< m kept between the capsule and what it touches
    float minMoveDistance = 0.001f;  ///< m: shorter moves do nothing

    /// Moves by `motion` (m, world space) and returns where it touched. A NaN motion logs
    /// and does nothing. Calls onControllerColliderHit on the components of its object for
    /// each surface met, after the move.
    CollisionFlags move(const Vec3& motion);
    /// Moves at `speed` (m/s; its y is ignored) for this frame's time, under gravity, and
    /// returns whether it is grounded.
    bool simpleMove(const Vec3& speed);

    bool isGrounded() const { return hasFlags(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    /// m/s: the last move's displacement over the frame time.
    Vec3 velocity() const { return velocity_; }

protected:
    bool isController() const override { return true; }

private:
    struct Sweep;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_;
    float fallSpeed_ = 0;  ///< m/s downwards, for simpleMove
};

}  // namespace engine

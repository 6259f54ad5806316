// The pose of a game object: local position, rotation and scale relative to its parent, with
// the world pose derived on demand and cached.
#pragma once

#include <cstdint>

#include "engine/core/math/Mat4.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    // The world pose reads are inline: a clean pose (most reads) costs a test and a copy.
    Vec3 position() const {
        if (dirty_) refresh();
        return worldPosition_;
    }
    void setPosition(const Vec3& p);
    Quat rotation() const {
        if (dirty_) refresh();
        return worldRotation_;
    }
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& e) { setRotation(Quat::euler(e)); }
    /// World scale, ignoring any shear that rotated, non-uniformly scaled parents produce.
    Vec3 lossyScale() const {
        if (dirty_) refresh();
        return worldScale_;
    }

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Quat::euler(e)); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    /// Turns the object so that its forward points along `direction` (world up kept).
    void setForward(const Vec3& direction);

    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;  ///< rotation only
    Vec3 inverseTransformDirection(const Vec3& d) const;
    Vec3 transformVector(const Vec3& v) const;  ///< rotation and scale
    Vec3 inverseTransformVector(const Vec3& v) const;
    Mat4 localToWorldMatrix() const;

    // The sums a pose read takes, for code that works world poses out ahead of the
    // transforms (IK chains): the same operations in the same order, so the same bits.
    /// Where `local`, a point in a frame at `position`, `rotation`, `scale`, lies in the world.
    static Vec3 composePoint(const Vec3& position, const Quat& rotation, const Vec3& scale,
                             const Vec3& local);
    /// The world rotation of a child turned by `local` under a parent turned by `parent`.
    static Quat composeRotation(const Quat& parent, const Quat& local);
    /// The local rotation, before normalising, that setRotation gives a child of a parent
    /// turned by `parent` to turn it by `world`.
    static Quat localRotationUnder(const Quat& parent, const Quat& world);
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3::up());
    void lookAt(const Transform& target, const Vec3& worldUp = Vec3::up());
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void translate(const Vec3& v, Space space = Space::Self);

    /// Grows with every change of the world pose (also through a parent), read or not;
    /// physics and rendering compare it to see what code moved.
    uint32_t version() const {
        // A clean pose has seen no change above it since it was read (every change marks
        // the poses below dirty down to the first dirty one, and below a dirty pose all are
        // dirty): the sum it took then still holds, without a walk up the parents. A dirty
        // one settles its pose, which takes the same sum and leaves its siblings one step
        // from a clean parent: whoever asks for the version reads the pose next anyway.
        if (dirty_) refresh();
        return worldVersion_;
    }

private:
    friend class Engine;
    friend class GameObject;
    friend class Scene;
    /// A change of this pose: its version and its descendants' grow, and their world poses are
    /// computed again when read. `wholeTree` (a new place in the hierarchy) also marks a
    /// subtree whose cached poses were copied or belong to another parent.
    void markDirty(bool wholeTree = false);
    void invalidate(bool wholeTree);
    /// After a move to another parent: the version reads as `was` + 1, never an older value.
    void rebase(uint32_t was);
    void refresh() const;

    // Laid out for the walks up and down the tree: the flag and the world position, what a
    // read of a settled pose takes, share the first 16 bytes (one cache line for a transform
    // aligned to 16) and the rest of the world pose follows; the owner comes last, next to
    // the owner's parent link that a refresh reads.
    mutable Vec3 worldPosition_;
    mutable bool dirty_ = true;
    mutable uint32_t worldVersion_ = 0;  ///< version() when the pose was last refreshed
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_ = Vec3::one();
    uint32_t ownVersion_ =
        0;  ///< version() adds the parents' in: a move reaches the subtree at once
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    GameObject* owner_;
};

}  // namespace engine

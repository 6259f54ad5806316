// The objects and component fields that one player's clips move, found along the clips'
// paths under the animated object, with the rest value each had when it was bound; and each
// clip's curves resolved to those targets, so that sampling does no name lookups.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Object.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {

class Component;
class GameObject;

class AnimationBinding {
public:
    /// Distinct objects and field parts one player moves; curves beyond are dropped with a
    /// log line.
    static constexpr size_t kMaxTargets = 4096;

    /// Scalar transform channels; rotation is one channel of its own (kRotationBit).
    enum Channel : uint8_t { kPosX, kPosY, kPosZ, kScaleX, kScaleY, kScaleZ, kScalarChannels };
    static constexpr uint8_t kPositionBits = 0b000111;
    static constexpr uint8_t kScaleBits = 0b111000;
    static constexpr uint8_t kRotationBit = 1u << 6;

    struct TransformTarget {
        Ref<GameObject> object;
        float rest[kScalarChannels] = {0, 0, 0, 1, 1, 1};  ///< position xyz, scale xyz
        Quat restRotation;
        Vec3 restEuler;    ///< degrees, for clips that animate single Euler angles
        uint8_t mask = 0;  ///< the channels any bound clip animates (Channel bits, kRotationBit)
    };
    struct FieldTarget {
        Ref<Component> component;
        void* address = nullptr;  ///< inside `component`, valid while it lives
        FieldType type = FieldType::Float;
        uint8_t part = 0;  ///< x|r = 0, y|g = 1, z|b = 2, w|a = 3 of a vector or colour field
        float rest = 0;
    };
    struct ScalarCurve {
        const Curve* curve;
        uint32_t target;  ///< into transforms() for a channel, into fields() for a field
        uint8_t channel;
    };
    struct RotationCurves {
        uint32_t target;
        bool euler;  ///< axes are Euler x, y, z in degrees; else quaternion x, y, z, w
        const Curve* axes[4] = {nullptr, nullptr, nullptr, nullptr};
        /// Every curve holds one value (a held pose): the rotation, worked out once at bind.
        bool held = false;
        Quat heldRotation;
        Quat heldSample;  ///< heldRotation on the rest rotation's side, as the mixer adds it
        /// The pose a layer of full weight gives the target from its rest with this sample
        /// alone at full weight (PoseMixer::overRest), worked out once.
        Quat heldOverRest;
        /// Euler curves on one axis only, the rest angles of the other two zero (a limb that
        /// swings): the rotation is that axis's turn alone. -1 for other groups.
        int8_t soleAxis = -1;
    };
    struct BoundClip {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<ScalarCurve> scalars;  ///< position and scale channels
        std::vector<RotationCurves> rotations;
        std::vector<ScalarCurve> fields;
    };

    /// Receives a problem found while binding (a missing path, class or field); the text
    /// names the clip and the property, so a caller can log each problem once.
    using Warn = std::function<void(const std::string&)>;

    /// Forgets every target and clip, and binds from now on under `root`.
    void reset(GameObject* root, Warn warn);
    /// Resolves a clip's curves; returns its index for clip(), the same one for a clip bound
    /// before, or -1 for a null clip.
    int bind(const std::shared_ptr<const AnimationClip>& clip);
    /// Adds `object` with `channels` always written by players that write rest values (the
    /// bones of an avatar); returns its index in transforms().
    int addTransform(GameObject& object, uint8_t channels);
    /// Puts every live target back to its rest value.
    void restoreRest();

    const BoundClip& clip(int index) const { return clips_[size_t(index)]; }
    size_t clipCount() const { return clips_.size(); }
    const std::vector<TransformTarget>& transforms() const { return transforms_; }
    const std::vector<FieldTarget>& fields() const { return fields_; }
    /// The animated object's own transform, or -1 when no clip moves it.
    int rootTarget() const { return rootTarget_; }
    GameObject* root() const { return root_; }
    /// Grows with every reset(): targets and rest values kept since then stay as they are.
    uint32_t generation() const { return generation_; }

    /// The animated object's own local position and rotation in `clip` at `time` s (rest
    /// values for channels the clip leaves alone): the source of root motion.
    Vec3 rootPosition(const BoundClip& clip, float time) const;
    Quat rootRotation(const BoundClip& clip, float time) const;

    static float readField(const FieldTarget& f);
    static void writeField(const FieldTarget& f, float value);
    /// A rotation from a clip's rotation curves at `time`, rest values for missing axes.
    static Quat sampleRotation(const RotationCurves& r, const TransformTarget& t, float time);
    /// eulerRotation with `degrees` about Euler axis `axis` (0 x, 1 y, 2 z) and the other two
    /// angles zero: the turn of a sole-axis group.
    static Quat axisRotation(int axis, float degrees);
    /// Quat::euler(x, y, z) bit for bit, with less work per axis: sampling runs it for every
    /// bone that turns.
    static Quat eulerRotation(float x, float y, float z);

private:
    int transformTarget(GameObject& object);
    int fieldTarget(Component& component, const FieldInfo& field, uint8_t part);
    void warn(const std::string& text) const;

    GameObject* root_ = nullptr;
    Warn warn_;
    std::vector<TransformTarget> transforms_;
    std::vector<FieldTarget> fields_;
    std::vector<BoundClip> clips_;
    int rootTarget_ = -1;
    uint32_t generation_ = 0;
};

}  // namespace engine

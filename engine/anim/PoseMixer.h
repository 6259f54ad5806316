// Blends weighted clip samples into one pose per frame and writes it to the bound objects
// and fields: states of a layer are averaged by weight, and each layer then covers the
// layers below by its weight on the channels its states animate.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationBinding.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class SampleMemo;

class PoseMixer {
public:
    /// Starts a frame over `binding`: every channel at its rest value, none touched.
    void begin(const AnimationBinding& binding);
    void beginLayer();
    /// Adds `clip` sampled at `time` (s within the clip) with `weight` to the current layer;
    /// `memo`, when given, shares the curves' samples with the pass's other players.
    void sample(const AnimationBinding::BoundClip& clip, float time, float weight,
                SampleMemo* memo = nullptr);
    /// Folds the layer into the pose. A channel whose samples in the layer weigh w in total
    /// (states that do not animate it count nothing) moves from the pose below towards the
    /// layer's weighted average by min(1, weight x w).
    void endLayer(float weight, LayerBlending blending);
    /// Writes the channels touched this frame. With `writeRest`, the other channels that a
    /// bound clip animates return to rest (a state machine owns its channels); without it
    /// they are left to whoever else moves them. `skipRoot` leaves the animated object's own
    /// position and rotation alone (root motion moves it instead). Values that have not
    /// changed are not written, so transforms that stand still stay clean.
    void write(const AnimationBinding& binding, bool writeRest, bool skipRoot);
    /// What an overriding layer of full weight makes of a target's `rest` rotation when its
    /// only sample is `sample` at full weight: held poses have it worked out when bound.
    static Quat overRest(const Quat& rest, const Quat& sample);

private:
    static constexpr int kChannels = AnimationBinding::kScalarChannels;
    struct TransformMix {
        float value[kChannels];
        float weight[kChannels];
        Quat rotation;  ///< weighted sum, signs aligned to the rest rotation
        float rotationWeight;
        /// The held sample's overRest while it is the target's only sample in the layer, at
        /// full weight; else null.
        const Quat* heldOverRest;
        uint8_t channels;  ///< Channel bits sampled in the layer; the others' values are stale
    };
    struct TransformPose {
        float value[kChannels];
        Quat rotation;
        uint8_t touched;  ///< Channel bits and kRotationBit
    };
    struct FieldMix {
        float value, weight;
    };
    struct FieldPose {
        float value;
        bool touched;
    };

    /// The target's mix, cleared the first time the layer samples it. Most bones only turn:
    /// a scalar channel is cleared when the layer first samples it.
    TransformMix& touch(uint32_t target) {
        TransformMix& m = mix_[target];
        if (inLayer_[target] != layer_) {
            inLayer_[target] = layer_;
            layerTargets_[layerTargetCount_++] = target;
            m.rotation = Quat(0, 0, 0, 0);
            m.rotationWeight = 0;
            m.heldOverRest = nullptr;
            m.channels = 0;
        }
        return m;
    }
    void touchField(uint32_t field);

    const AnimationBinding* binding_ = nullptr;
    uint32_t generation_ = 0;  ///< the binding's when the poses were last all set to rest
    /// Targets whose pose a layer moved off its rest value since begin(): the next frame puts
    /// back only these, a skeleton's other bones staying at rest.
    std::vector<uint32_t> posed_;
    // Targets sampled in the current layer, so that a layer costs what its clips animate,
    // not what the whole binding (a skeleton of bones) holds. Sized for every target (a
    // layer enters each at most once), the first counts in use.
    std::vector<uint32_t> layerTargets_, layerFields_;
    size_t layerTargetCount_ = 0, layerFieldCount_ = 0;
    /// The layer that last sampled each target and field: a new layer starts by counting
    /// on, not by clearing the marks of the last one. 0 is no layer.
    std::vector<uint32_t> inLayer_, fieldInLayer_;
    uint32_t layer_ = 0;
    std::vector<TransformMix> mix_;
    std::vector<TransformPose> pose_;
    std::vector<FieldMix> fieldMix_;
    std::vector<FieldPose> fieldPose_;
};

}  // namespace engine

#include "engine/anim/PoseMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

/// Normalised lerp along the shorter arc. Inline: every layer runs it for every bone it turns.
[[gnu::always_inline]] inline Quat nlerp(const Quat& a, const Quat& b, float t) {
    float s = Quat::dot(a, b) < 0 ? -1.0f : 1.0f;
    return Quat(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                a.w + (s * b.w - a.w) * t)
        .normalized();
}

}  // namespace

void PoseMixer::begin(const AnimationBinding& binding) {
    const auto& transforms = binding.transforms();
    const auto& fields = binding.fields();
    const bool sameTargets = binding_ == &binding && generation_ == binding.generation() &&
                             pose_.size() == transforms.size() &&
                             fieldPose_.size() == fields.size();
    binding_ = &binding;
    generation_ = binding.generation();
    if (sameTargets) {
        beginLayer();
        for (uint32_t i : posed_) {
            TransformPose& p = pose_[i];
            std::copy(transforms[i].rest, transforms[i].rest + kChannels, p.value);
            p.rotation = transforms[i].restRotation;
            p.touched = 0;
        }
        posed_.clear();
        for (size_t i = 0; i < fields.size(); ++i)
            fieldPose_[i] = {fields[i].rest, false};
        return;
    }
    posed_.clear();
    mix_.resize(transforms.size());
    pose_.resize(transforms.size());
    fieldMix_.resize(fields.size());
    fieldPose_.resize(fields.size());
    inLayer_.assign(transforms.size(), 0);
    fieldInLayer_.assign(fields.size(), 0);
    layerTargets_.assign(transforms.size(), 0);
    layerFields_.assign(fields.size(), 0);
    layer_ = 0;
    beginLayer();
    for (size_t i = 0; i < transforms.size(); ++i) {
        TransformPose& p = pose_[i];
        std::copy(transforms[i].rest, transforms[i].rest + kChannels, p.value);
        p.rotation = transforms[i].restRotation;
        p.touched = 0;
    }
    for (size_t i = 0; i < fields.size(); ++i)
        fieldPose_[i] = {fields[i].rest, false};
}

void PoseMixer::beginLayer() {
    if (++layer_ == 0) {  // counted round: no mark may look like the new layer's
        std::fill(inLayer_.begin(), inLayer_.end(), 0);
        std::fill(fieldInLayer_.begin(), fieldInLayer_.end(), 0);
        layer_ = 1;
    }
    layerTargetCount_ = layerFieldCount_ = 0;
}

void PoseMixer::touchField(uint32_t field) {
    if (fieldInLayer_[field] == layer_) return;
    fieldInLayer_[field] = layer_;
    layerFields_[layerFieldCount_++] = field;
    fieldMix_[field] = {0, 0};
}

void PoseMixer::sample(const AnimationBinding::BoundClip& clip, float time, float weight) {
    if (!(weight > 0) || !binding_) return;
    const auto& transforms = binding_->transforms();
    for (const auto& s : clip.scalars) {
        float v = s.curve->evaluate(time);
        if (!std::isfinite(v)) continue;  // a corrupt curve leaves the channel alone
        TransformMix& m = touch(s.target);
        const auto bit = uint8_t(1u << s.channel);
        if (!(m.channels & bit)) {
            m.value[s.channel] = m.weight[s.channel] = 0;
            m.channels |= bit;
        }
        m.value[s.channel] += v * weight;
        m.weight[s.channel] += weight;
    }
    for (const auto& r : clip.rotations) {
        Quat q = r.heldSample;
        if (!r.held) {
            const auto& target = transforms[r.target];
            q = AnimationBinding::sampleRotation(r, target, time);
            if (Quat::dot(q, target.restRotation) < 0) q = Quat(-q.x, -q.y, -q.z, -q.w);
        }
        TransformMix& m = touch(r.target);
        m.rotation = Quat(m.rotation.x + q.x * weight, m.rotation.y + q.y * weight,
                          m.rotation.z + q.z * weight, m.rotation.w + q.w * weight);
        m.rotationWeight += weight;
    }
    for (const auto& f : clip.fields) {
        float v = f.curve->evaluate(time);
        if (!std::isfinite(v)) continue;
        touchField(f.target);
        fieldMix_[f.target].value += v * weight;
        fieldMix_[f.target].weight += weight;
    }
}

void PoseMixer::endLayer(float weight, LayerBlending blending) {
    if (!(weight > 0) || !binding_) return;
    const bool additive = blending == LayerBlending::Additive;
    const auto& transforms = binding_->transforms();
    for (size_t n = 0; n < layerTargetCount_; ++n) {
        const uint32_t i = layerTargets_[n];
        const TransformMix& m = mix_[i];
        TransformPose& p = pose_[i];
        if (!p.touched) posed_.push_back(i);  // may stay untouched: putting it back is harmless
        for (int c = 0; m.channels != 0 && c < kChannels; ++c) {
            if (!(m.channels & (1u << c)) || !(m.weight[c] > 0)) continue;
            float value = m.value[c] / m.weight[c];
            float k = std::min(1.0f, weight * m.weight[c]);
            p.value[c] += additive ? (value - transforms[i].rest[c]) * k : (value - p.value[c]) * k;
            p.touched |= uint8_t(1u << c);
        }
        if (m.rotationWeight > 0) {
            Quat q = m.rotation.normalized();
            float k = std::min(1.0f, weight * m.rotationWeight);
            if (additive) {
                Quat delta = transforms[i].restRotation.inverse() * q;
                p.rotation = (p.rotation * nlerp(Quat::identity(), delta, k)).normalized();
            } else {
                p.rotation = nlerp(p.rotation, q, k);
            }
            p.touched |= AnimationBinding::kRotationBit;
        }
    }
    const auto& fields = binding_->fields();
    for (size_t n = 0; n < layerFieldCount_; ++n) {
        const uint32_t i = layerFields_[n];
        const FieldMix& m = fieldMix_[i];
        if (!(m.weight > 0)) continue;
        float value = m.value / m.weight;
        float k = std::min(1.0f, weight * m.weight);
        FieldPose& p = fieldPose_[i];
        p.value += additive ? (value - fields[i].rest) * k : (value - p.value) * k;
        p.touched = true;
    }
}

void PoseMixer::write(const AnimationBinding& binding, bool writeRest, bool skipRoot) {
    using B = AnimationBinding;
    const auto& transforms = binding.transforms();
    const size_t n = std::min(transforms.size(), pose_.size());
    for (size_t i = 0; i < n; ++i) {
        const B::TransformTarget& t = transforms[i];
        GameObject* g = t.object.get();
        if (!g) continue;
        const TransformPose& p = pose_[i];
        uint8_t own = writeRest ? uint8_t(t.mask | p.touched) : p.touched;
        if (skipRoot && int(i) == binding.rootTarget())
            own &= uint8_t(~(B::kPositionBits | B::kRotationBit));
        if (!own) continue;
        Transform& tf = g->transform();
        // Touched channels take the pose; owned ones their rest (the pose starts at rest);
        // the others keep what the transform has.
        auto pick = [&](int c, float current) { return (own & (1u << c)) ? p.value[c] : current; };
        if (own & B::kPositionBits) {
            const Vec3& cur = tf.localPosition();
            Vec3 v(pick(B::kPosX, cur.x), pick(B::kPosY, cur.y), pick(B::kPosZ, cur.z));
            if (v != cur) tf.setLocalPosition(v);
        }
        if (own & B::kRotationBit) {
            if (p.rotation != tf.localRotation()) tf.setLocalRotation(p.rotation);
        }
        if (own & B::kScaleBits) {
            const Vec3& cur = tf.localScale();
            Vec3 v(pick(B::kScaleX, cur.x), pick(B::kScaleY, cur.y), pick(B::kScaleZ, cur.z));
            if (v != cur) tf.setLocalScale(v);
        }
    }
    const auto& fields = binding.fields();
    const size_t nf = std::min(fields.size(), fieldPose_.size());
    for (size_t i = 0; i < nf; ++i) {
        const B::FieldTarget& f = fields[i];
        if (!f.component) continue;
        if (!fieldPose_[i].touched && !writeRest) continue;
        float v = fieldPose_[i].value;
        if (AnimationBinding::readField(f) != v) AnimationBinding::writeField(f, v);
    }
}

}  // namespace engine

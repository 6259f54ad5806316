#include "engine/anim/PoseMixer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/anim/SampleMemo.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

#if defined(__SSE2__)
// The sums of a bone's turn four lanes at a time: every layer runs them for every bone it
// turns. Each lane does the scalar formula's operations (Quat's) in their order, and the sums
// across lanes go lane by lane in Quat::dot's order, so the results are the same to the bit.

__m128 load(const Quat& q) {
    return _mm_loadu_ps(&q.x);
}

Quat store(__m128 v) {
    Quat q;
    _mm_storeu_ps(&q.x, v);
    return q;
}

/// ((x + y) + z) + w of the lanes, in the first lane.
__m128 sumInOrder(__m128 v) {
    __m128 s = _mm_add_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
    s = _mm_add_ss(s, _mm_movehl_ps(v, v));
    return _mm_add_ss(s, _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
}

float dot(__m128 a, __m128 b) {
    return _mm_cvtss_f32(sumInOrder(_mm_mul_ps(a, b)));
}

/// Quat::normalized.
__m128 normalized(__m128 v) {
    const __m128 n = _mm_sqrt_ss(sumInOrder(_mm_mul_ps(v, v)));
    const float length = _mm_cvtss_f32(n);
    if (!(length >= Quat::kMinNorm) || !std::isfinite(length)) return load(Quat::identity());
    return _mm_div_ps(v, _mm_shuffle_ps(n, n, 0));
}

/// Normalised lerp along the shorter arc.
[[gnu::always_inline]] inline Quat nlerp(const Quat& a, const Quat& b, float t) {
    const __m128 va = load(a), vb = load(b);
    const __m128 s = _mm_set1_ps(dot(va, vb) < 0 ? -1.0f : 1.0f);
    const __m128 turn = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(s, vb), va), _mm_set1_ps(t));
    return store(normalized(_mm_add_ps(va, turn)));
}

Quat normalizedQuat(const Quat& q) {
    return store(normalized(load(q)));
}

/// `sum` + `q` x `weight`, lane by lane.
Quat addWeighted(const Quat& sum, const Quat& q, float weight) {
    return store(_mm_add_ps(load(sum), _mm_mul_ps(load(q), _mm_set1_ps(weight))));
}

/// Quat's != : a lane unequal, or NaN.
bool differs(const Quat& a, const Quat& b) {
    return _mm_movemask_ps(_mm_cmpneq_ps(load(a), load(b))) != 0;
}

/// `q`, or -q when it lies on the other side of `rest`.
Quat sideOf(const Quat& q, const Quat& rest) {
    const __m128 v = load(q);
    return dot(v, load(rest)) < 0 ? store(_mm_xor_ps(v, _mm_set1_ps(-0.0f))) : q;
}
#else
Quat nlerp(const Quat& a, const Quat& b, float t) {
    float s = Quat::dot(a, b) < 0 ? -1.0f : 1.0f;
    return Quat(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                a.w + (s * b.w - a.w) * t)
        .normalized();
}

Quat normalizedQuat(const Quat& q) {
    return q.normalized();
}

Quat addWeighted(const Quat& sum, const Quat& q, float weight) {
    return Quat(sum.x + q.x * weight, sum.y + q.y * weight, sum.z + q.z * weight,
                sum.w + q.w * weight);
}

bool differs(const Quat& a, const Quat& b) {
    return a != b;
}

Quat sideOf(const Quat& q, const Quat& rest) {
    return Quat::dot(q, rest) < 0 ? Quat(-q.x, -q.y, -q.z, -q.w) : q;
}
#endif

/// AnimationBinding::sampleRotation, a sole axis's sample and turn taken from `memo` when given.
Quat rotationOf(const AnimationBinding::BoundClip& clip, const AnimationBinding::RotationCurves& r,
                const AnimationBinding::TransformTarget& target, float time, SampleMemo* memo) {
    Quat turn;
    if (memo && r.soleAxis >= 0 &&
        memo->turn(clip.clip, *r.axes[r.soleAxis], time, r.soleAxis, turn))
        return turn;
    return AnimationBinding::sampleRotation(r, target, time);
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
            const AnimationBinding::TransformTarget& t = transforms[i];
            // Only the channels some clip animates ever leave their rest: a bone that only
            // turns keeps its rest values as they are.
            if (t.mask & ~AnimationBinding::kRotationBit)
                for (int c = 0; c < kChannels; ++c)
                    p.value[c] = t.rest[c];
            p.rotation = t.restRotation;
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

void PoseMixer::sample(const AnimationBinding::BoundClip& clip, float time, float weight,
                       SampleMemo* memo) {
    if (!(weight > 0) || !binding_) return;
    const auto& transforms = binding_->transforms();
    auto valueOf = [&](const Curve& c) {
        return memo ? memo->value(clip.clip, c, time) : c.evaluate(time);
    };
    for (const auto& s : clip.scalars) {
        float v = valueOf(*s.curve);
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
            q = sideOf(rotationOf(clip, r, target, time, memo), target.restRotation);
        }
        TransformMix& m = touch(r.target);
        m.heldOverRest = r.held && weight == 1 && m.rotationWeight == 0 ? &r.heldOverRest : nullptr;
        m.rotation = addWeighted(m.rotation, q, weight);
        m.rotationWeight += weight;
    }
    for (const auto& f : clip.fields) {
        float v = valueOf(*f.curve);
        if (!std::isfinite(v)) continue;
        touchField(f.target);
        fieldMix_[f.target].value += v * weight;
        fieldMix_[f.target].weight += weight;
    }
}

Quat PoseMixer::overRest(const Quat& rest, const Quat& sample) {
    // endLayer's sums for the one sample: the layer's weighted sum from zero, normalised, and
    // the turn from the rest by min(1, 1 x 1).
    return nlerp(rest, normalizedQuat(addWeighted(Quat(0, 0, 0, 0), sample, 1)), 1);
}

void PoseMixer::endLayer(float weight, LayerBlending blending) {
    using B = AnimationBinding;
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
        if (m.heldOverRest && !additive && weight >= 1 && !(p.touched & B::kRotationBit)) {
            // A held pose alone over the rest: the same sums, done when bound.
            p.rotation = *m.heldOverRest;
            p.touched |= B::kRotationBit;
        } else if (m.rotationWeight > 0) {
            Quat q = normalizedQuat(m.rotation);
            float k = std::min(1.0f, weight * m.rotationWeight);
            if (additive) {
                Quat delta = transforms[i].restRotation.inverse() * q;
                p.rotation = (p.rotation * nlerp(Quat::identity(), delta, k)).normalized();
            } else {
                p.rotation = nlerp(p.rotation, q, k);
            }
            p.touched |= B::kRotationBit;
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
            if (differs(p.rotation, tf.localRotation())) tf.setLocalRotation(p.rotation);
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

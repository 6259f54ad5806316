#include "engine/anim/PoseMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SampleMemo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Random.h"

namespace engine {
namespace {

using B = AnimationBinding;

Quat nlerp(const Quat& a, const Quat& b, float t) {
    float s = Quat::dot(a, b) < 0 ? -1.0f : 1.0f;
    return Quat(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                a.w + (s * b.w - a.w) * t)
        .normalized();
}

/// The blend written out plainly: every target starts each frame at rest and every layer
/// looks at every target, so no mark or list carries over from one layer or frame to the next.
class ReferenceBlend {
public:
    explicit ReferenceBlend(const AnimationBinding& b) : b_(b) {
        for (const B::TransformTarget& t : b.transforms())
            local_.push_back(t.restRotation);
        position_.resize(b.transforms().size());
        for (size_t i = 0; i < b.transforms().size(); ++i)
            position_[i] = {b.transforms()[i].rest[0], b.transforms()[i].rest[1],
                            b.transforms()[i].rest[2]};
    }
    void begin() {
        pose_.clear();
        for (const B::TransformTarget& t : b_.transforms()) {
            Pose p;
            std::copy(t.rest, t.rest + B::kScalarChannels, p.value);
            p.rotation = t.restRotation;
            pose_.push_back(p);
        }
    }
    void beginLayer() { mix_.assign(b_.transforms().size(), Mix{}); }
    void sample(const B::BoundClip& clip, float time, float weight) {
        if (!(weight > 0)) return;
        for (const B::ScalarCurve& s : clip.scalars) {
            const float v = s.curve->evaluate(time);
            Mix& m = mix_[s.target];
            m.value[s.channel] += v * weight;
            m.weight[s.channel] += weight;
            m.channels |= uint8_t(1u << s.channel);
        }
        for (const B::RotationCurves& r : clip.rotations) {
            const B::TransformTarget& t = b_.transforms()[r.target];
            Quat q = B::sampleRotation(r, t, time);
            if (Quat::dot(q, t.restRotation) < 0) q = Quat(-q.x, -q.y, -q.z, -q.w);
            Mix& m = mix_[r.target];
            m.rotation = Quat(m.rotation.x + q.x * weight, m.rotation.y + q.y * weight,
                              m.rotation.z + q.z * weight, m.rotation.w + q.w * weight);
            m.rotationWeight += weight;
        }
    }
    void endLayer(float weight, LayerBlending blending) {
        if (!(weight > 0)) return;
        const bool additive = blending == LayerBlending::Additive;
        for (size_t i = 0; i < mix_.size(); ++i) {
            const Mix& m = mix_[i];
            const B::TransformTarget& t = b_.transforms()[i];
            Pose& p = pose_[i];
            for (int c = 0; c < B::kScalarChannels; ++c) {
                if (!(m.channels & (1u << c)) || !(m.weight[c] > 0)) continue;
                const float value = m.value[c] / m.weight[c];
                const float k = std::min(1.0f, weight * m.weight[c]);
                p.value[c] += additive ? (value - t.rest[c]) * k : (value - p.value[c]) * k;
            }
            if (m.rotationWeight > 0) {
                const Quat q = m.rotation.normalized();
                const float k = std::min(1.0f, weight * m.rotationWeight);
                p.rotation =
                    additive
                        ? (p.rotation * nlerp(Quat::identity(), t.restRotation.inverse() * q, k))
                              .normalized()
                        : nlerp(p.rotation, q, k);
            }
        }
    }
    /// What write() leaves on each target, for the targets that a clip turns or moves.
    void write() {
        for (size_t i = 0; i < pose_.size(); ++i) {
            const uint8_t mask = b_.transforms()[i].mask;
            if ((mask & B::kRotationBit) && pose_[i].rotation != local_[i])
                local_[i] = pose_[i].rotation.normalized();
            Vec3& at = position_[i];
            const Pose& p = pose_[i];
            const Vec3 v((mask & 1) ? p.value[0] : at.x, (mask & 2) ? p.value[1] : at.y,
                         (mask & 4) ? p.value[2] : at.z);
            if (v != at) at = v;
        }
    }
    const Quat& rotation(size_t i) const { return local_[i]; }
    const Vec3& position(size_t i) const { return position_[i]; }

private:
    struct Mix {
        float value[B::kScalarChannels] = {};
        float weight[B::kScalarChannels] = {};
        Quat rotation{0, 0, 0, 0};
        float rotationWeight = 0;
        uint8_t channels = 0;
    };
    struct Pose {
        float value[B::kScalarChannels];
        Quat rotation;
    };
    const AnimationBinding& b_;
    std::vector<Mix> mix_;
    std::vector<Pose> pose_;
    std::vector<Quat> local_;
    std::vector<Vec3> position_;
};

bool sameFloats(const float* a, const float* b, size_t n) {
    return std::memcmp(a, b, n * sizeof(float)) == 0;
}

const char* const kBones[] = {"A", "A/B", "A/B/C", "D", "D/E", "F"};

/// A clip over a random few bones: Euler or quaternion curves, held poses or moving ones
/// (through the sign of the rest often enough), and now and then a position channel.
/// A body of kBones under a new "Body" root, each bone turned and placed at random when `rng`
/// is given; null if a bone's parent is missing from the list.
GameObject* makeBody(Engine& engine, Random* rng) {
    GameObject& root = engine.createObject("Body");
    for (const char* path : kBones) {
        std::string p(path);
        const size_t slash = p.rfind('/');
        GameObject* parent =
            slash == std::string::npos ? &root : root.findChild(p.substr(0, slash));
        if (!parent) return nullptr;
        GameObject& g = engine.createObject(p.substr(slash + 1), parent);
        if (rng) {
            g.transform().setLocalRotation(rng->rotation());
            g.transform().setLocalPosition(rng->insideUnitSphere());
        }
    }
    return &root;
}

std::shared_ptr<AnimationClip> randomClip(Random& rng, int index) {
    auto clip = std::make_shared<AnimationClip>("Clip" + std::to_string(index), 1.0f);
    for (const char* bone : kBones) {
        if (rng.value() < 0.4f) continue;
        const bool held = rng.value() < 0.5f;
        auto curve = [&](float lo, float hi) {
            const float v = rng.range(lo, hi);
            return held ? Curve::constant(0, 1, v)
                        : Curve({{0, v}, {0.4f, rng.range(lo, hi)}, {1, rng.range(lo, hi)}});
        };
        if (rng.value() < 0.6f) {
            const char* axes[] = {"localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"};
            for (const char* axis : axes)
                if (rng.value() < 0.6f) clip->addCurve(bone, axis, curve(-190, 190));
        } else {
            const char* axes[] = {"localRotation.x", "localRotation.y", "localRotation.z",
                                  "localRotation.w"};
            for (const char* axis : axes)
                if (rng.value() < 0.8f) clip->addCurve(bone, axis, curve(-1, 1));
        }
        if (rng.value() < 0.3f) clip->addCurve(bone, "localPosition.y", curve(-2, 2));
    }
    return clip;
}

// The mixer keeps per-layer marks, lists of the targets a layer and a frame touched, and held
// poses worked out when bound; over seeded random stacks of layers, clips, weights and frames
// it writes what the plain blend gives, to the bit.
TEST(PoseMixerTest, SparseBlendWritesWhatThePlainBlendGives) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Random rng(seed);
        Engine engine;
        GameObject* root = makeBody(engine, &rng);
        ASSERT_NE(root, nullptr);
        AnimationBinding binding;
        binding.reset(root, nullptr);
        std::vector<int> clips;
        for (int c = 0; c < 5; ++c)
            clips.push_back(binding.bind(randomClip(rng, c)));
        PoseMixer mixer;
        ReferenceBlend ref(binding);
        const float weights[] = {0, 0.25f, 0.5f, 1, 1, 0.8f};
        for (int frame = 0; frame < 12; ++frame) {
            mixer.begin(binding);
            ref.begin();
            const int layers = rng.range(1, 4);
            for (int l = 0; l < layers; ++l) {
                mixer.beginLayer();
                ref.beginLayer();
                const int samples = rng.range(0, 3);
                for (int s = 0; s < samples; ++s) {
                    const B::BoundClip& clip = binding.clip(clips[size_t(rng.range(0, 5))]);
                    const float time = rng.value();
                    const float w = weights[rng.range(0, 6)];
                    mixer.sample(clip, time, w);
                    ref.sample(clip, time, w);
                }
                const float w = l == 0 ? 1 : weights[rng.range(0, 6)];
                const LayerBlending blending =
                    l > 0 && rng.value() < 0.4f ? LayerBlending::Additive : LayerBlending::Override;
                mixer.endLayer(w, blending);
                ref.endLayer(w, blending);
            }
            mixer.write(binding, true, false);
            ref.write();
            for (size_t i = 0; i < binding.transforms().size(); ++i) {
                const Transform& tf = binding.transforms()[i].object->transform();
                EXPECT_TRUE(sameFloats(&tf.localRotation().x, &ref.rotation(i).x, 4))
                    << "frame " << frame << " target " << i;
                EXPECT_TRUE(sameFloats(&tf.localPosition().x, &ref.position(i).x, 3))
                    << "frame " << frame << " target " << i;
            }
        }
    }
}

/// A clip that swings random bones about one Euler axis each (the bones rest unturned, so
/// the groups turn about that axis alone), with now and then a corrupt key: the samples a
/// pass's players share.
std::shared_ptr<AnimationClip> swingClip(Random& rng, int index) {
    auto clip = std::make_shared<AnimationClip>("Swing" + std::to_string(index), 1.0f);
    const char* axes[] = {"localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"};
    for (const char* bone : kBones) {
        if (rng.value() < 0.3f) continue;
        auto key = [&] {
            return rng.value() < 0.05f  ? std::nanf("")
                   : rng.value() < 0.1f ? 0
                                        : rng.range(-800, 800);
        };
        Curve c({{0, key()}, {0.3f, key()}, {0.7f, key()}, {1, key()}});
        if (rng.value() < 0.3f) c.postWrap = Curve::Wrap::PingPong;
        clip->addCurve(bone, axes[rng.range(0, 3)], c);
        // The plain blend has no test for corrupt scalar samples: positions stay finite.
        if (rng.value() < 0.3f)
            clip->addCurve(bone, "localPosition.x",
                           Curve({{0, rng.range(-2.0f, 2.0f)}, {1, rng.range(-2.0f, 2.0f)}}));
    }
    return clip;
}

// Players of one pass share their curve samples through a memo: bodies playing the same
// clips at the same times (and at others, and across passes whose slots are reused) blend
// what each would alone, to the bit.
TEST(PoseMixerTest, SharedSamplesBlendWhatEachPlayerWouldAlone) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Random rng(seed);
        Engine engine;
        std::vector<std::shared_ptr<AnimationClip>> clips;
        for (int c = 0; c < 4; ++c)
            clips.push_back(swingClip(rng, c));
        constexpr int kBodies = 3;
        std::vector<std::unique_ptr<AnimationBinding>> bindings;
        for (int b = 0; b < kBodies; ++b) {
            GameObject* root = makeBody(engine, nullptr);
            ASSERT_NE(root, nullptr);
            auto& binding = *bindings.emplace_back(std::make_unique<AnimationBinding>());
            binding.reset(root, nullptr);
            for (const auto& c : clips)
                binding.bind(c);
        }
        SampleMemo memo;
        std::vector<PoseMixer> shared(kBodies);
        std::vector<std::unique_ptr<ReferenceBlend>> refs;
        for (const auto& b : bindings)
            refs.push_back(std::make_unique<ReferenceBlend>(*b));
        for (int frame = 0; frame < 20; ++frame) {
            memo.begin();
            // Most bodies play in step; some frames one of them plays at its own times.
            const int clip = rng.range(0, 4);
            const float together = frame % 5 == 4 ? 0.5f : rng.range(-0.5f, 2.5f);
            for (int b = 0; b < kBodies; ++b) {
                const AnimationBinding& binding = *bindings[size_t(b)];
                const float time = b == 2 && rng.value() < 0.5f ? rng.range(-1.0f, 2.0f) : together;
                const float w = rng.value() < 0.3f ? 0.5f : 1.0f;
                PoseMixer& mixer = shared[size_t(b)];
                ReferenceBlend& ref = *refs[size_t(b)];
                mixer.begin(binding);
                ref.begin();
                mixer.beginLayer();
                ref.beginLayer();
                mixer.sample(binding.clip(clip), time, w, &memo);
                ref.sample(binding.clip(clip), time, w);
                mixer.sample(binding.clip((clip + 1) % 4), time, 1 - w, &memo);
                ref.sample(binding.clip((clip + 1) % 4), time, 1 - w);
                mixer.endLayer(1, LayerBlending::Override);
                ref.endLayer(1, LayerBlending::Override);
                mixer.write(binding, true, false);
                ref.write();
                for (size_t i = 0; i < binding.transforms().size(); ++i) {
                    const Transform& tf = binding.transforms()[i].object->transform();
                    EXPECT_TRUE(sameFloats(&tf.localRotation().x, &ref.rotation(i).x, 4))
                        << "frame " << frame << " body " << b << " target " << i;
                    EXPECT_TRUE(sameFloats(&tf.localPosition().x, &ref.position(i).x, 3))
                        << "frame " << frame << " body " << b << " target " << i;
                }
            }
            memo.end();
        }
    }
}

}  // namespace
}  // namespace engine

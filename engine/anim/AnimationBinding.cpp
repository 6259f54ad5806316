/*
 * Resolves the paths and property names of a clip's curves into direct targets, so that sampling
 * needs no text lookups. bind() turns a curve into a scalar, rotation or field entry that points
 * at the clip's curve and indexes transforms_ or fields_, which the bound clips share. A target's
 * rest value is read when the target is first made, and restoreRest() writes it back. reset() must
 * come before bind(), since paths start from its root, and it voids the indices given out earlier.
 * A curve that cannot be resolved is warned about and skipped, while the others still bind.
 */
#include "engine/anim/AnimationBinding.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/anim/PoseMixer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"

namespace engine {

namespace {

// Kept below 2147483647, which as a float rounds up to 2147483648 and would overflow a 32-bit int.
constexpr float kIntFieldLimit = 2.0e9f;  ///< int fields take curve values within +-this

struct TransformProperty {
    bool valid = false;
    bool rotation = false;  ///< else a scalar channel
    bool euler = false;
    int axis = 0;  ///< scalar channel, or rotation axis 0..3
};

int axisOf(std::string_view suffix, bool allowW) {
    if (suffix == "x") return 0;
    if (suffix == "y") return 1;
    if (suffix == "z") return 2;
    if (allowW && suffix == "w") return 3;
    return -1;
}

TransformProperty parseTransformProperty(std::string_view p) {
    TransformProperty out;
    // Split at the first dot: "localScale.y" gives axis 1 and, as scales follow the three
    // positions, channel 4. A name without a dot, or with an unknown suffix, stays invalid.
    size_t dot = p.find('.');
    if (dot == std::string_view::npos) return out;
    std::string_view base = p.substr(0, dot), suffix = p.substr(dot + 1);
    if (base == "localPosition" || base == "localScale") {
        int a = axisOf(suffix, false);
        if (a < 0) return out;
        out = {true, false, false, base == "localPosition" ? a : a + 3};
    } else if (base == "localEulerAngles") {
        int a = axisOf(suffix, false);
        if (a < 0) return out;
        out = {true, true, true, a};
    } else if (base == "localRotation") {
        int a = axisOf(suffix, true);
        if (a < 0) return out;
        out = {true, true, false, a};
    }
    return out;
}

/// The part of a field named by a suffix, for the field's type; -1 when it does not fit.
int fieldPart(FieldType type, std::string_view suffix) {
    switch (type) {
        // Single values take no suffix, so a Float field named with ".x" is refused and not
        // treated as the whole field.
        case FieldType::Float:
        case FieldType::Int:
        case FieldType::Bool:
            return suffix.empty() ? 0 : -1;
        case FieldType::Vec2:
            return suffix == "x" ? 0 : suffix == "y" ? 1 : -1;
        case FieldType::Vec3:
            return axisOf(suffix, false);
        case FieldType::Quat:
            return axisOf(suffix, true);
        case FieldType::Color:
            if (suffix == "r") return 0;
            if (suffix == "g") return 1;
            if (suffix == "b") return 2;
            if (suffix == "a") return 3;
            return -1;
        case FieldType::String:
            return -1;
    }
    return -1;
}

float* floatPart(void* address, FieldType type, uint8_t part) {
    switch (type) {
        case FieldType::Float:
            return static_cast<float*>(address);
        case FieldType::Vec2: {
            auto* v = static_cast<Vec2*>(address);
            return part == 0 ? &v->x : &v->y;
        }
        case FieldType::Vec3: {
            auto* v = static_cast<Vec3*>(address);
            return part == 0 ? &v->x : part == 1 ? &v->y : &v->z;
        }
        case FieldType::Quat: {
            auto* q = static_cast<Quat*>(address);
            return part == 0 ? &q->x : part == 1 ? &q->y : part == 2 ? &q->z : &q->w;
        }
        case FieldType::Color: {
            auto* c = static_cast<Color*>(address);
            return part == 0 ? &c->r : part == 1 ? &c->g : part == 2 ? &c->b : &c->a;
        }
        // Int and Bool fields end here too: they are not stored as floats, so readField() and
        // writeField() handle them before calling this.
        default:
            return nullptr;
    }
}

/// A curve whose keys all hold one value with flat tangents (a held pose): its value is the
/// same at any time, up to the rounding of the curve's blend.
bool holdsOneValue(const Curve& c) {
    const auto& keys = c.keys();
    // An empty curve has no value to hold, and bind() reads the first key of a held curve.
    if (keys.empty()) return false;
    for (const CurveKey& k : keys)
        if (k.value != keys.front().value || k.inTangent != 0 || k.outTangent != 0) return false;
    return true;
}

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;

/// Quat::angleAxis(degrees, axis) for a unit axis along x, y or z, to the bit: the axis divided
/// by its length (exactly 1) is the axis, and fmod leaves an angle under 720 degrees as it is.
Quat axisTurn(float degrees, float ax, float ay, float az) {
    // A non-finite angle becomes no turn, which keeps NaN out of the rotation.
    if (!std::isfinite(degrees)) return Quat::identity();
    double d = degrees;
    // Reduced by 720 and not 360 because the half angle is used: 370 and 10 degrees are the same
    // turn but give quaternions of opposite sign, which matters when they are blended.
    if (!(std::fabs(d) < 720.0)) d = std::fmod(d, 720.0);
    // 90 degrees about y has a half angle of 45, giving about (0, 0.707, 0, 0.707).
    const double half = d * kDeg2Rad * 0.5;
    const auto s = static_cast<float>(std::sin(half));
    return {ax * s, ay * s, az * s, static_cast<float>(std::cos(half))};
}

/// The rotation of a group of curves whose values `value` gives; axes it leaves out, or whose
/// value is not finite, keep their rest.
template <typename Value>
Quat rotationOf(const AnimationBinding::RotationCurves& r,
                const AnimationBinding::TransformTarget& t, Value value) {
    if (r.euler) {
        // Starting from the rest angles lets a clip that animates y alone keep the object's own x
        // and z.
        float e[3] = {t.restEuler.x, t.restEuler.y, t.restEuler.z};
        for (int a = 0; a < 3; ++a)
            if (r.axes[a]) {
                float v = value(*r.axes[a]);
                if (std::isfinite(v)) e[a] = v;
            }
        return AnimationBinding::eulerRotation(e[0], e[1], e[2]);
    }
    float q[4] = {t.restRotation.x, t.restRotation.y, t.restRotation.z, t.restRotation.w};
    for (int a = 0; a < 4; ++a)
        if (r.axes[a]) {
            float v = value(*r.axes[a]);
            if (std::isfinite(v)) q[a] = v;
        }
    // Four separately evaluated curves seldom give unit length between keys, so the result is
    // scaled back to a rotation.
    return Quat(q[0], q[1], q[2], q[3]).normalized();
}

/// The one animated axis of an Euler group whose other axes rest at zero, else -1: eulerRotation
/// leaves out zero turns, so such a group turns about that axis alone.
int8_t soleAxisOf(const AnimationBinding::RotationCurves& r,
                  const AnimationBinding::TransformTarget& t) {
    if (!r.euler) return -1;
    const float rest[3] = {t.restEuler.x, t.restEuler.y, t.restEuler.z};
    int8_t sole = -1;
    for (int8_t a = 0; a < 3; ++a) {
        if (!r.axes[a]) {
            // A fixed turn about another axis has to be combined with the animated one, so the
            // short form does not apply.
            if (rest[a] != 0) return -1;
        } else {
            // A second animated axis also needs the full Euler path.
            if (sole >= 0) return -1;
            sole = a;
        }
    }
    return sole;
}

/// sampleRotation of a group with a sole axis: eulerRotation's one turn, without its tests of
/// the other two angles.
Quat soleTurn(const AnimationBinding::RotationCurves& r, const AnimationBinding::TransformTarget& t,
              float time) {
    const int a = r.soleAxis;
    float v = r.axes[a]->evaluate(time);
    // The same fallback as in rotationOf(), so the short path and the full one agree on a bad
    // curve value.
    if (!std::isfinite(v)) v = a == 0 ? t.restEuler.x : a == 1 ? t.restEuler.y : t.restEuler.z;
    return AnimationBinding::axisRotation(a, v);
}

}  // namespace

void AnimationBinding::reset(GameObject* root, Warn warn) {
    root_ = root;
    warn_ = std::move(warn);
    transforms_.clear();
    fields_.clear();
    clips_.clear();
    rootTarget_ = -1;
    ++generation_;
}

void AnimationBinding::warn(const std::string& text) const {
    if (warn_) warn_(text);
}

int AnimationBinding::transformTarget(GameObject& object) {
    // One target per object, shared by the clips that move it, so they agree on a single rest pose
    // and mask.
    for (size_t i = 0; i < transforms_.size(); ++i)
        if (transforms_[i].object.get() == &object) return int(i);
    // Transforms and fields count towards one common limit.
    if (transforms_.size() + fields_.size() >= kMaxTargets) return -1;
    TransformTarget t;
    t.object = &object;
    // Rest values are taken here once. A clip bound later to the same object reuses them, even if
    // the object has been animated since.
    const Transform& tf = object.transform();
    const Vec3 p = tf.localPosition(), s = tf.localScale();
    float rest[kScalarChannels] = {p.x, p.y, p.z, s.x, s.y, s.z};
    std::copy(rest, rest + kScalarChannels, t.rest);
    t.restRotation = tf.localRotation();
    t.restEuler = t.restRotation.eulerAngles();
    transforms_.push_back(t);
    // Set just when the root itself becomes a target; until then rootPosition() gives zero and
    // rootRotation() the identity.
    if (&object == root_) rootTarget_ = int(transforms_.size() - 1);
    return int(transforms_.size() - 1);
}

int AnimationBinding::fieldTarget(Component& component, const FieldInfo& field, uint8_t part) {
    void* address = field.address(component);
    // Parts of one field are separate targets: the r and g of a colour share an address but differ
    // in part.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].address == address && fields_[i].part == part) return int(i);
    if (transforms_.size() + fields_.size() >= kMaxTargets) return -1;
    FieldTarget f;
    f.component = &component;
    f.address = address;
    f.type = field.type;
    f.part = part;
    // Comes last because readField() needs the address, type and part.
    f.rest = readField(f);
    fields_.push_back(f);
    return int(fields_.size() - 1);
}

int AnimationBinding::addTransform(GameObject& object, uint8_t channels) {
    int t = transformTarget(object);
    if (t < 0) {
        warn("too many animated objects under '" + (root_ ? root_->name() : std::string()) + "'");
        return -1;
    }
    // The extra bits make restoreRest() cover these channels even when no bound curve drives them.
    transforms_[size_t(t)].mask |= channels;
    return t;
}

int AnimationBinding::bind(const std::shared_ptr<const AnimationClip>& clip) {
    if (!clip) return -1;
    // A clip is bound once. A child or component that was absent then is not looked for again
    // until reset().
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].clip == clip) return int(i);
    BoundClip bound;
    // Holding the clip keeps its curves alive, which the entries below point into.
    bound.clip = clip;
    for (const ClipCurve& c : clip->curves) {
        auto where = [&] { return "clip '" + clip->name + "': '" + c.path + "' "; };
        // An empty path means the root itself.
        GameObject* object = c.path.empty() ? root_ : (root_ ? root_->findChild(c.path) : nullptr);
        if (!object) {
            warn(where() + "not found under '" + (root_ ? root_->name() : std::string()) + "'");
            continue;
        }
        if (c.component.empty()) {
            TransformProperty p = parseTransformProperty(c.property);
            if (!p.valid) {
                warn(where() + "has no transform property '" + c.property + "'");
                continue;
            }
            int t = transformTarget(*object);
            if (t < 0) {
                warn(where() + "exceeds the limit of animated objects");
                continue;
            }
            if (!p.rotation) {
                bound.scalars.push_back({&c.curve, uint32_t(t), uint8_t(p.axis)});
                // One mask bit per scalar channel: localScale.y is channel 4, so it sets bit 16.
                transforms_[size_t(t)].mask |= uint8_t(1u << p.axis);
                continue;
            }
            RotationCurves* group = nullptr;
            for (RotationCurves& r : bound.rotations)
                if (r.target == uint32_t(t)) group = &r;
            // The first rotation curve of an object decides whether its group is Euler or
            // quaternion. Later ones of the other kind are refused, as their axes would land in
            // the same slots with another meaning.
            if (!group) {
                group = &bound.rotations.emplace_back();
                group->target = uint32_t(t);
                group->euler = p.euler;
            } else if (group->euler != p.euler) {
                warn(where() + "mixes Euler and quaternion rotation curves; '" + c.property +
                     "' ignored");
                continue;
            }
            group->axes[p.axis] = &c.curve;
            transforms_[size_t(t)].mask |= kRotationBit;
            continue;
        }
        Component* component = object->getComponent(c.component);
        if (!component) {
            warn(where() + "has no component '" + c.component + "'");
            continue;
        }
        std::string_view prop = c.property;
        size_t dot = prop.find('.');
        // Without a dot, npos makes substr take the whole name and the suffix is empty. A Color
        // field with suffix "a" gives part 3.
        std::string_view fieldName = prop.substr(0, dot);
        std::string_view suffix = dot == std::string_view::npos ? "" : prop.substr(dot + 1);
        const FieldInfo* field = component->classInfo().findField(fieldName);
        int part = field ? fieldPart(field->type, suffix) : -1;
        if (part < 0) {
            warn(where() + c.component + " has no animatable field '" + c.property + "'");
            continue;
        }
        int f = fieldTarget(*component, *field, uint8_t(part));
        if (f < 0) {
            warn(where() + "exceeds the limit of animated fields");
            continue;
        }
        bound.fields.push_back({&c.curve, uint32_t(f), 0});
    }
    // Runs after the curve loop because a group gathers its axes one curve at a time, and both
    // tests below need the complete group.
    for (RotationCurves& r : bound.rotations) {
        // Absent axes count as held since they stay at rest, so one moving axis is enough to make
        // the group sampled.
        r.held = std::all_of(std::begin(r.axes), std::end(r.axes),
                             [](const Curve* c) { return !c || holdsOneValue(*c); });
        if (!r.held) {
            r.soleAxis = soleAxisOf(r, transforms_[r.target]);
            continue;
        }
        const TransformTarget& t = transforms_[r.target];
        r.heldRotation = rotationOf(r, t, [](const Curve& c) { return c.keys().front().value; });
        const Quat& q = r.heldRotation;
        // q and -q are the same rotation. The one on the rest rotation's side is kept for
        // blending, so that a mix with rest goes the short way; heldRotation keeps its own sign.
        r.heldSample = Quat::dot(q, t.restRotation) < 0 ? Quat(-q.x, -q.y, -q.z, -q.w) : q;
        r.heldOverRest = PoseMixer::overRest(t.restRotation, r.heldSample);
    }
    // Clips are appended and never removed singly, so an index returned here holds until reset().
    clips_.push_back(std::move(bound));
    return int(clips_.size() - 1);
}

void AnimationBinding::restoreRest() {
    for (const TransformTarget& t : transforms_) {
        GameObject* g = t.object.get();
        // Skips objects that are gone and targets with no channel claimed.
        if (!g || !t.mask) continue;
        Transform& tf = g->transform();
        // One claimed axis restores the whole vector: if just x was animated, y and z return to
        // rest too.
        if (t.mask & kPositionBits) tf.setLocalPosition({t.rest[0], t.rest[1], t.rest[2]});
        if (t.mask & kRotationBit) tf.setLocalRotation(t.restRotation);
        if (t.mask & kScaleBits) tf.setLocalScale({t.rest[3], t.rest[4], t.rest[5]});
    }
    // The stored address lies inside the component, so it is written only while the component is
    // there.
    for (const FieldTarget& f : fields_)
        if (f.component) writeField(f, f.rest);
}

Vec3 AnimationBinding::rootPosition(const BoundClip& clip, float time) const {
    if (rootTarget_ < 0) return {};
    const TransformTarget& t = transforms_[size_t(rootTarget_)];
    float v[3] = {t.rest[0], t.rest[1], t.rest[2]};
    // Channels up to kPosZ are the position; axes without a curve, or with a non-finite value,
    // keep their rest.
    for (const ScalarCurve& s : clip.scalars)
        if (s.target == uint32_t(rootTarget_) && s.channel <= kPosZ) {
            float x = s.curve->evaluate(time);
            if (std::isfinite(x)) v[s.channel] = x;
        }
    return {v[0], v[1], v[2]};
}

Quat AnimationBinding::rootRotation(const BoundClip& clip, float time) const {
    if (rootTarget_ < 0) return Quat::identity();
    const TransformTarget& t = transforms_[size_t(rootTarget_)];
    // bind() makes one rotation group per object, so the first match is the whole rotation.
    for (const RotationCurves& r : clip.rotations)
        if (r.target == uint32_t(rootTarget_)) return sampleRotation(r, t, time);
    return t.restRotation;
}

Quat AnimationBinding::eulerRotation(float x, float y, float z) {
    // The turns and their order are Quat::euler's: about y, then x, then z, a zero turn left
    // out.
    Quat q = Quat::identity();
    // The first turn is stored as it is, without a multiplication by identity, so a single turn
    // equals what axisRotation() gives; soleTurn() relies on that.
    bool turned = false;
    auto turn = [&](float degrees, float ax, float ay, float az) {
        if (degrees == 0) return;
        const Quat t = axisTurn(degrees, ax, ay, az);
        q = turned ? q * t : t;
        turned = true;
    };
    turn(y, 0, 1, 0);
    turn(x, 1, 0, 0);
    turn(z, 0, 0, 1);
    return q;
}

Quat AnimationBinding::axisRotation(int axis, float degrees) {
    if (degrees == 0) return Quat::identity();
    return axisTurn(degrees, axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f,
                    axis == 2 ? 1.0f : 0.0f);
}

Quat AnimationBinding::sampleRotation(const RotationCurves& r, const TransformTarget& t,
                                      float time) {
    // Cheapest first: a held group needs no curve evaluation, a sole axis needs one curve and one
    // turn, and the rest take the full path.
    if (r.held) return r.heldRotation;
    if (r.soleAxis >= 0) return soleTurn(r, t, time);
    return rotationOf(r, t, [time](const Curve& c) { return c.evaluate(time); });
}

float AnimationBinding::readField(const FieldTarget& f) {
    switch (f.type) {
        case FieldType::Int:
            return float(*static_cast<const int*>(f.address));
        case FieldType::Bool:
            // Read as 1 or 0, which writeField()'s threshold of 0.5 turns back into the same bool.
            return *static_cast<const bool*>(f.address) ? 1.0f : 0.0f;
        default:
            if (float* p = floatPart(f.address, f.type, f.part)) return *p;
            return 0;
    }
}

void AnimationBinding::writeField(const FieldTarget& f, float value) {
    switch (f.type) {
        // Rounded to the nearest whole number with halves away from zero: 2.5 gives 3 and -2.5
        // gives -3.
        case FieldType::Int:
            // Clamped first: a curve far outside int range must not overflow the field.
            *static_cast<int*>(f.address) =
                int(std::lround(std::clamp(value, -kIntFieldLimit, kIntFieldLimit)));
            break;
        // A blended bool switches past the halfway point; exactly 0.5 is still false.
        case FieldType::Bool:
            *static_cast<bool*>(f.address) = value > 0.5f;
            break;
        default:
            // Writes the one component named by the part, leaving the field's others to their own
            // curves.
            if (float* p = floatPart(f.address, f.type, f.part)) *p = value;
            break;
    }
}

}  // namespace engine

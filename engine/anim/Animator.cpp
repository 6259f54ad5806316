/*
 * Turns an animator controller into playing layers of states and poses a hierarchy from them once
 * per tick. buildRuntime() resolves the controller's names to indices in a private Runtime; game
 * code writes parameters, play requests and IK goals into it, and the tick reads them. A tick
 * binds the pose if needed, advances the layers, mixes and writes the pose, moves the root if
 * asked to, runs IK and lastly delivers the queued state calls and clip events. While ticking_ is
 * set, controller changes and rebinds are put off, because the tick holds references into the
 * Runtime.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/AnimationBinding.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/IKSolver.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"

namespace engine {

namespace {

/// A weight as the animator keeps it: in [0, 1], and 0 for NaN or infinity.
float weightOf(float w) {
    // mathf::clamp01 for a finite weight, written out: the IK setters run it every frame.
    return std::isfinite(w) ? (w < 0 ? 0.0f : (w > 1 ? 1.0f : w)) : 0.0f;
}

// Means that a request gave no start time. It is NaN and so equals nothing, not even itself: test
// it with isnan. request() turns a non-finite time from the caller into 0, so the two cannot be
// mixed up.
constexpr double kNoTime = std::numeric_limits<double>::quiet_NaN();
enum CallKind { kEnter, kUpdate, kExit };

// The word for a type in warnings; the question mark covers a value outside the enum.
std::string_view typeName(ParameterType t) {
    switch (t) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// If and IfNot read the bool value, which triggers share; the other modes compare numbers.
// Transitions that fail this test are dropped while building, so conditionsHold() can pick a value
// without checking the type again.
bool modeFits(ConditionMode mode, ParameterType type) {
    switch (mode) {
        case ConditionMode::If:
        case ConditionMode::IfNot:
            return type == ParameterType::Bool || type == ParameterType::Trigger;
        default:
            return type == ParameterType::Float || type == ParameterType::Int;
    }
}

}  // namespace

// A transition with its names already resolved, so that a tick compares just indices and numbers.
// buildRuntime() keeps only those that passed its checks: `destination` and each condition's
// `parameter` are valid indices in a stored transition.
struct Animator::Transition {
    struct Condition {
        ConditionMode mode;
        int parameter;
        float threshold;
        ParameterType type;  ///< of the parameter, fixed for the runtime
        int wholeThreshold;  ///< the threshold rounded, for int parameters
    };
    // Points into the controller, which controller_ keeps alive. It is read when the transition is
    // taken, for the duration and the offset.
    const AnimatorTransition* def = nullptr;
    int destination = -1;
    // Copied from the definition: every tick checks them.
    bool hasExitTime = false, canTransitionToSelf = false;
    float exitTime = 0;
    std::vector<Condition> conditions;
};

// A state as it plays. Its length turns seconds into normalised time: a 2 s state at speed 1 moves
// on by 0.5 per second.
struct Animator::State {
    const AnimatorState* def = nullptr;
    int clip = -1;     ///< in the binding, once the pose is bound
    float length = 1;  ///< s
    bool loop = false;
    WrapMode wrap = WrapMode::Once;
    int speedParameter = -1;
    std::vector<Transition> transitions;
    // Clones of the controller's behaviours, so animators that share a controller each call their
    // own objects.
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
};

// Playback of one layer. `next` below 0 means that no transition is under way; during one, both
// states advance and the incoming state's share is elapsed / duration. `current` is below 0 only
// in a layer without states.
struct Animator::Layer {
    const AnimatorLayer* def = nullptr;
    std::vector<State> states;
    std::vector<Transition> anyState;
    float weight = 1;
    int current = -1;
    double time = 0, prevTime = 0;  ///< normalised
    bool fresh = true;              ///< has not moved since it began: events at its start fire
    int next = -1;                  ///< the state a transition fades into
    double nextTime = 0, nextPrevTime = 0;
    bool nextFresh = true;
    float elapsed = 0, duration = 0;  ///< s of the transition
    // A play or cross-fade waiting for the next tick.
    int request = -1;
    double requestTime = kNoTime;
    float requestFade = -1;  ///< s; below 0 plays without a fade
};

// Everything derived from the controller, plus the values set by game code. buildRuntime()
// replaces it whole, so parameters, playing states and IK goals start over with it.
struct Animator::Runtime {
    struct Param {
        ParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;  ///< of the damped setFloat
    };
    struct Goal {
        Vec3 position;
        Quat rotation;
        float positionWeight = 0, rotationWeight = 0;
    };
    struct Hint {
        Vec3 position;
        float weight = 0;
    };
    // A behaviour call held back until dispatch(). `info` is filled when the call is queued, so an
    // exit call still reports the time at which its state was left.
    struct Call {
        int kind, layer, state;
        AnimatorStateInfo info;
    };

    // In the order of the controller's parameter list, which makes an index into one valid for the
    // other.
    std::vector<Param> params;
    std::vector<Layer> layers;
    AnimationBinding binding;
    PoseMixer mixer;
    // setAvatar() clears this alone, so the next tick binds the new bones while parameters and
    // playing states carry on.
    bool poseBound = false;
    // Indexed by the goal's enum value; runIK() pairs entry 0 with the left arm and entry 1 with
    // the right. The hints follow the same order.
    Goal goals[2];
    Hint hints[2];
    Vec3 lookAt;
    float lookWeight = 0, lookBody = 0, lookHead = 1, lookClamp = 0.5f;
    std::vector<Call> calls;
    std::vector<const AnimationEvent*> events;
};

Animator::Animator() = default;

// Copies settings, not playback. A controller change still waiting on the source counts as made,
// so a copy taken during the source's tick gets the new controller.
Animator::Animator(const Animator& other)
    : Behaviour<Animator>(other),
      speed(other.speed),
      applyRootMotion(other.applyRootMotion),
      controller_(other.hasPendingController_ ? other.pendingController_ : other.controller_),
      avatar_(other.avatar_) {
    // The copy belongs to no object yet; its runtime is built when it wakes.
}

// The system holds a raw pointer to a listed animator, so it has to be taken out before the memory
// goes. For one that is not listed this does nothing.
Animator::~Animator() {
    if (system_) system_->delist(*this);
}

void Animator::reflect(Reflector<Animator>& r) {
    r.field("speed", &Animator::speed).field("applyRootMotion", &Animator::applyRootMotion);
}

// Parameter writes are ignored until a runtime exists. Building it on waking lets values that are
// set before the first tick count.
void Animator::awake() {
    if (controller_ && !runtime_) buildRuntime();
}

// An existing runtime is kept, so an animator that was disabled goes on with the same states and
// parameters when it is enabled again.
void Animator::onEnable() {
    if (controller_ && !runtime_) buildRuntime();
    if (!system_) system_ = engine().system<AnimationSystem>();
    if (!system_) {
        log().warning("no AnimationSystem: the animator of '{0}' will not play",
                      gameObject().name());
        return;
    }
    system_->enlist(*this);
}

void Animator::onDisable() {
    if (system_) system_->delist(*this);
}

// Before onEnable() has found the system, the engine is asked for it. Without a system the line is
// logged on each call, and without an engine it is dropped.
void Animator::warnOnce(const std::string& text) const {
    if (system_) {
        system_->warnOnce(text);
        return;
    }
    if (Engine* e = gameObject().engine()) {
        if (auto* s = e->system<AnimationSystem>())
            s->warnOnce(text);
        else
            e->log().warning(text);
    }
}

// ---------------------------------------------------------------- controller and binding

void Animator::setRuntimeAnimatorController(std::shared_ptr<const AnimatorController> c) {
    // Replacing the runtime here would leave the running tick with dangling references. The tick
    // applies the change when it ends, and of several changes the last one counts.
    if (ticking_) {
        pendingController_ = std::move(c);
        hasPendingController_ = true;
        return;
    }
    // The old binding is what puts the rest values back, so this has to happen before
    // buildRuntime() destroys it.
    if (runtime_ && runtime_->poseBound) runtime_->binding.restoreRest();
    controller_ = std::move(c);
    buildRuntime();
}

void Animator::setAvatar(std::shared_ptr<const Avatar> a) {
    if (runtime_ && runtime_->poseBound && !ticking_) runtime_->binding.restoreRest();
    avatar_ = std::move(a);
    // Bones found for the old avatar are forgotten too; the next getBoneTransform() call searches
    // for the new names.
    bonesResolved_ = false;
    for (auto& b : bones_)
        b.reset();
    if (runtime_) runtime_->poseBound = false;
}

// Starts the controller over: parameters return to their defaults and each layer to its default
// state. Bones are searched again, so objects attached or renamed since the last search are taken
// into account.
void Animator::rebind() {
    if (ticking_) {
        pendingRebind_ = true;
        return;
    }
    if (runtime_ && runtime_->poseBound) runtime_->binding.restoreRest();
    bonesResolved_ = false;
    buildRuntime();
}

bool Animator::isInitialized() const {
    return runtime_ && !runtime_->layers.empty() && system_ && isActiveAndEnabled();
}

// Works on a local Runtime and hands it over once it is complete. A transition that cannot work is
// dropped with a warning, and the rest of the controller still plays. Without a controller the
// animator is left with no runtime, which the other methods treat as nothing to do.
void Animator::buildRuntime() {
    runtime_.reset();
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    const std::string who = "animator controller '" + c.name + "'";
    auto rt = std::make_unique<Runtime>();
    for (const AnimatorParameter& p : c.parameters) {
        Runtime::Param v{p.type};
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset whatever its default says.
        v.b = p.type == ParameterType::Bool && p.defaultBool;
        rt->params.push_back(v);
    }
    auto paramIndex = [&](std::string_view name) {
        for (size_t i = 0; i < c.parameters.size(); ++i)
            if (c.parameters[i].name == name) return int(i);
        return -1;
    };

    for (size_t li = 0; li < c.layers.size(); ++li) {
        const AnimatorLayer& ld = c.layers[li];
        Layer& layer = rt->layers.emplace_back();
        layer.def = &ld;
        // The base layer counts fully, so its default weight is not read.
        layer.weight = li == 0 ? 1.0f : mathf::clamp01(ld.defaultWeight);
        for (const AnimatorState& sd : ld.states) {
            State& s = layer.states.emplace_back();
            s.def = &sd;
            // The clip's length comes before the state's own. A 0.8 s clip on a state of length 2
            // gives 0.8; a clip of length 0 falls back to the 2; and a state with no usable length
            // at all gets 1 s.
            float len = sd.clip && sd.clip->length > 0 ? sd.clip->length : sd.length;
            if (!std::isfinite(len) || len <= 0) {
                if (!sd.clip) warnOnce(who + ": state '" + sd.name + "' has no length; 1 s used");
                len = std::isfinite(sd.length) && sd.length > 0 ? sd.length : 1.0f;
            }
            // updateLayer() divides by the length, so a tiny one is raised to the minimum.
            s.length = std::max(len, kMinStateLength);
            s.wrap = sd.clip ? sd.clip->resolve(WrapMode::Default)
                             : (sd.loop ? WrapMode::Loop : WrapMode::Once);
            s.loop = s.wrap == WrapMode::Loop || s.wrap == WrapMode::PingPong;
            // A speed parameter that is missing or not a float costs a warning, and the index
            // stays at -1: the state then plays at its own speed.
            if (!sd.speedParameter.empty()) {
                s.speedParameter = paramIndex(sd.speedParameter);
                if (s.speedParameter < 0 ||
                    c.parameters[size_t(s.speedParameter)].type != ParameterType::Float) {
                    warnOnce(who + ": speed parameter '" + sd.speedParameter + "' of '" + sd.name +
                             "' is not a float parameter");
                    s.speedParameter = -1;
                }
            }
            for (const auto& proto : sd.behaviours)
                if (proto)
                    if (auto copy = proto->clone()) s.behaviours.push_back(std::move(copy));
        }
        // Fills `out` from a definition. On false the caller throws `out` away, so it may be left
        // half filled.
        auto resolve = [&](const AnimatorTransition& td, std::string_view from, Transition& out) {
            out.def = &td;
            out.hasExitTime = td.hasExitTime;
            out.canTransitionToSelf = td.canTransitionToSelf;
            out.exitTime = td.exitTime;
            for (size_t si = 0; si < ld.states.size(); ++si)
                if (ld.states[si].name == td.destination) out.destination = int(si);
            if (out.destination < 0) {
                warnOnce(who + ": transition from '" + std::string(from) + "' to unknown state '" +
                         td.destination + "' dropped");
                return false;
            }
            // With nothing to wait for, such a transition would be taken in the first tick that
            // looks at it.
            if (!td.hasExitTime && td.conditions.empty()) {
                warnOnce(who + ": transition from '" + std::string(from) + "' to '" +
                         td.destination + "' has neither conditions nor exit time; dropped");
                return false;
            }
            for (const AnimatorCondition& cd : td.conditions) {
                int p = paramIndex(cd.parameter);
                if (p < 0 || !modeFits(cd.mode, c.parameters[size_t(p)].type) ||
                    !std::isfinite(cd.threshold)) {
                    warnOnce(who + ": transition from '" + std::string(from) + "' to '" +
                             td.destination + "' tests '" + cd.parameter +
                             "', which is missing or of the wrong kind; dropped");
                    return false;
                }
                const ParameterType type = c.parameters[size_t(p)].type;
                // Equality on an int parameter is tested against a whole number: a threshold of
                // 2.6 becomes 3 for Equals and NotEqual, while Greater and Less still use 2.6.
                const int whole = type == ParameterType::Int ? int(std::lround(cd.threshold)) : 0;
                out.conditions.push_back({cd.mode, p, cd.threshold, type, whole});
            }
            return true;
        };
        for (size_t si = 0; si < ld.states.size(); ++si)
            for (const AnimatorTransition& td : ld.states[si].transitions) {
                Transition t;
                if (resolve(td, ld.states[si].name, t))
                    layer.states[si].transitions.push_back(std::move(t));
            }
        for (const AnimatorTransition& td : ld.anyStateTransitions) {
            Transition t;
            if (resolve(td, "any state", t)) layer.anyState.push_back(std::move(t));
        }
        if (!layer.states.empty()) {
            layer.current = 0;
            if (!ld.defaultState.empty()) {
                // The result points into ld.states, so subtracting the start of that array gives
                // the index.
                const AnimatorState* d = ld.findState(ld.defaultState);
                if (d)
                    layer.current = int(d - ld.states.data());
                else
                    warnOnce(who + ": default state '" + ld.defaultState + "' of layer '" +
                             ld.name + "' not found; the first state plays");
            }
        }
    }
    runtime_ = std::move(rt);
    // queueCall() reads runtime_, so the enter calls of the first states have to wait for the
    // hand-over above. The first tick delivers them.
    for (size_t li = 0; li < runtime_->layers.size(); ++li)
        if (runtime_->layers[li].current >= 0)
            queueCall(kEnter, int(li), runtime_->layers[li].current);
}

// Connects clips and bones to the objects at and below this one. The tick runs it, not
// buildRuntime(), so children attached after the controller was set but before the first tick are
// still found.
void Animator::bindPose() {
    Runtime& rt = *runtime_;
    rt.binding.reset(&gameObject(), [this](const std::string& text) { warnOnce(text); });
    for (Layer& layer : rt.layers)
        for (State& s : layer.states)
            s.clip = rt.binding.bind(s.def->clip);
    // Adds the rotation of each bone that was found, also of bones that no clip names.
    if (avatar_)
        for (size_t b = 0; b < kHumanBoneCount; ++b)
            if (Transform* t = getBoneTransform(HumanBone(b)))
                rt.binding.addTransform(t->gameObject(), AnimationBinding::kRotationBit);
    rt.poseBound = true;
}

namespace {
// Searches depth first and starts with `at` itself. If a name occurs twice, the first in child
// order wins; null means that there is none.
GameObject* findDescendant(GameObject& at, std::string_view name) {
    if (at.name() == name) return &at;
    for (size_t i = 0; i < at.childCount(); ++i)
        if (GameObject* g = findDescendant(*at.child(i), name)) return g;
    return nullptr;
}
}  // namespace

// The first call looks up all the bones together and remembers the result, found or not. A missing
// bone is thus searched for and warned about once, until setAvatar() or rebind() clears the flag.
Transform* Animator::getBoneTransform(HumanBone bone) const {
    if (!avatar_ || size_t(bone) >= kHumanBoneCount) return nullptr;
    if (!bonesResolved_) {
        bonesResolved_ = true;
        for (size_t b = 0; b < kHumanBoneCount; ++b) {
            const std::string& name = avatar_->boneName(HumanBone(b));
            bones_[b] = name.empty() ? nullptr : findDescendant(gameObject(), name);
            if (!name.empty() && !bones_[b])
                warnOnce("avatar '" + avatar_->name + "': bone '" + name + "' not found under '" +
                         gameObject().name() + "'");
        }
    }
    GameObject* g = bones_[size_t(bone)].get();
    return g ? &g->transform() : nullptr;
}

// ---------------------------------------------------------------- parameters

int Animator::parameter(std::string_view name, ParameterType type, bool write) const {
    // Every failure below ends in -1, with a warning. Setters then skip the write and getters
    // return 0 or false, so a misspelt name does not stop the caller.
    if (!runtime_) {
        warnOnce("animator of '" + gameObject().name() + "' has no controller; parameter '" +
                 std::string(name) + "' ignored");
        return -1;
    }
    const auto& params = controller_->parameters;
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].name != name) continue;
        if (i >= runtime_->params.size()) {
            // The controller gained it after this animator was bound: no value holds it yet.
            warnOnce("animator controller '" + controller_->name + "': parameter '" +
                     std::string(name) + "' was added after binding; rebind() picks it up");
            return -1;
        }
        if (params[i].type == type) return int(i);
        warnOnce("animator controller '" + controller_->name + "': parameter '" +
                 std::string(name) + "' is a " + std::string(typeName(params[i].type)) +
                 ", not a " + std::string(typeName(type)) + (write ? "; not set" : ""));
        return -1;
    }
    warnOnce("animator controller '" + controller_->name + "': no parameter '" + std::string(name) +
             "'");
    return -1;
}

// Searches by name once and then reuses the slot while type, controller and parameter count are
// unchanged. A failed search is remembered as well, so the slot returned may be -1 and callers
// have to check it.
int Animator::parameter(ParameterHandle& h, ParameterType type) const {
    // The weak pointer keeps the found controller's control block, so a controller made
    // later never matches it by address.
    const auto& c = controller_;
    // When neither pointer orders before the other, both share one control block; this compares
    // them without locking the weak pointer.
    if (runtime_ && h.type_ == type && !h.controller_.owner_before(c) &&
        !c.owner_before(h.controller_) && h.count_ == c->parameters.size())
        return h.slot_;
    h.slot_ = parameter(h.name_, type, true);
    h.type_ = type;
    h.controller_ = c;
    // A controller edited in place since binding (its list longer than the values) is asked
    // by name each time, as the by-name call would be.
    const bool bound = runtime_ && c && runtime_->params.size() == c->parameters.size();
    // No real list has the maximum size, so a slot found while unbound never passes the test above
    // and is searched again.
    h.count_ = bound ? c->parameters.size() : std::numeric_limits<size_t>::max();
    return h.slot_;
}

bool Animator::hasParameter(std::string_view name) const {
    return controller_ && controller_->findParameter(name);
}

// A direct write also ends any damping: speed left over from an earlier damped write would
// otherwise push the next one.
void Animator::writeFloat(int p, std::string_view name, float value) {
    if (p < 0) return;
    if (!std::isfinite(value)) {
        warnOnce("animator controller '" + controller_->name + "': non-finite value for '" +
                 std::string(name) + "' ignored");
        return;
    }
    runtime_->params[size_t(p)].f = value;
    runtime_->params[size_t(p)].velocity = 0;
}

// Moves the value towards the target like a damped spring and keeps its velocity between calls, so
// it is meant to be called repeatedly. A dampTime of 0 or less jumps to the target. With a
// positive dampTime, a deltaTime of 0 or less leaves value and velocity as they are.
void Animator::writeFloat(int p, std::string_view name, float value, float dampTime,
                          float deltaTime) {
    if (p < 0) return;
    if (!std::isfinite(value) || !std::isfinite(dampTime) || !std::isfinite(deltaTime)) {
        warnOnce("animator controller '" + controller_->name + "': non-finite damping of '" +
                 std::string(name) + "' ignored");
        return;
    }
    Runtime::Param& v = runtime_->params[size_t(p)];
    if (dampTime <= 0) {
        v.f = value;
        v.velocity = 0;
    } else if (deltaTime > 0) {
        // smoothDamp, less the checks made above.
        if (std::isfinite(v.f))
            v.f = mathf::springStep(v.f, value, v.velocity, dampTime, mathf::kInfinity, deltaTime);
        else
            v.velocity = 0;
    }
}

void Animator::setFloat(std::string_view name, float value) {
    writeFloat(parameter(name, ParameterType::Float, true), name, value);
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    writeFloat(parameter(name, ParameterType::Float, true), name, value, dampTime, deltaTime);
}

void Animator::setFloat(ParameterHandle& h, float value) {
    writeFloat(parameter(h, ParameterType::Float), h.name_, value);
}

void Animator::setFloat(ParameterHandle& h, float value, float dampTime, float deltaTime) {
    writeFloat(parameter(h, ParameterType::Float), h.name_, value, dampTime, deltaTime);
}

void Animator::setBool(ParameterHandle& h, bool value) {
    int p = parameter(h, ParameterType::Bool);
    if (p >= 0) runtime_->params[size_t(p)].b = value;
}

// A trigger is a bool that stays set until a transition that waited for it is taken or
// resetTrigger() clears it.
void Animator::setTrigger(ParameterHandle& h) {
    int p = parameter(h, ParameterType::Trigger);
    if (p >= 0) runtime_->params[size_t(p)].b = true;
}

float Animator::getFloat(std::string_view name) const {
    int p = parameter(name, ParameterType::Float, false);
    return p < 0 ? 0 : runtime_->params[size_t(p)].f;
}

void Animator::setInteger(std::string_view name, int value) {
    int p = parameter(name, ParameterType::Int, true);
    if (p >= 0) runtime_->params[size_t(p)].i = value;
}

int Animator::getInteger(std::string_view name) const {
    int p = parameter(name, ParameterType::Int, false);
    return p < 0 ? 0 : runtime_->params[size_t(p)].i;
}

void Animator::setBool(std::string_view name, bool value) {
    int p = parameter(name, ParameterType::Bool, true);
    if (p >= 0) runtime_->params[size_t(p)].b = value;
}

bool Animator::getBool(std::string_view name) const {
    int p = parameter(name, ParameterType::Bool, false);
    return p >= 0 && runtime_->params[size_t(p)].b;
}

void Animator::setTrigger(std::string_view name) {
    int p = parameter(name, ParameterType::Trigger, true);
    if (p >= 0) runtime_->params[size_t(p)].b = true;
}

void Animator::resetTrigger(std::string_view name) {
    int p = parameter(name, ParameterType::Trigger, true);
    if (p >= 0) runtime_->params[size_t(p)].b = false;
}

// ---------------------------------------------------------------- layers and states

int Animator::layerCount() const {
    return runtime_ ? int(runtime_->layers.size()) : 0;
}

// A missing layer or runtime gives -1 without a warning.
int Animator::layerIndex(std::string_view layerName) const {
    if (!runtime_) return -1;
    for (size_t i = 0; i < runtime_->layers.size(); ++i)
        if (runtime_->layers[i].def->name == layerName) return int(i);
    return -1;
}

float Animator::getLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        warnOnce("animator of '" + gameObject().name() + "': no layer " + std::to_string(layer));
        return 0;
    }
    return runtime_->layers[size_t(layer)].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        warnOnce("animator of '" + gameObject().name() + "': no layer " + std::to_string(layer));
        return;
    }
    if (layer == 0) return;  // the base layer always plays fully
    runtime_->layers[size_t(layer)].weight = weightOf(weight);
}

// Does no checks: layer and state must be valid indices. The time is passed in because the current
// and the next state keep theirs in different fields. The speed reported is the state's own times
// its speed parameter, without the animator's `speed`.
AnimatorStateInfo Animator::info(int layer, int state, double time) const {
    const Layer& l = runtime_->layers[size_t(layer)];
    const State& s = l.states[size_t(state)];
    AnimatorStateInfo i;
    i.name = s.def->name;
    i.tag = s.def->tag;
    i.normalizedTime = float(time);
    i.length = s.length;
    i.speed = s.def->speed;
    if (s.speedParameter >= 0) i.speed *= runtime_->params[size_t(s.speedParameter)].f;
    i.loop = s.loop;
    return i;
}

AnimatorStateInfo Animator::getCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        // Without a runtime the layer count is 0 and any index ends up here; that case stays
        // silent.
        if (runtime_)
            warnOnce("animator of '" + gameObject().name() + "': no layer " +
                     std::to_string(layer));
        return {};
    }
    const Layer& l = runtime_->layers[size_t(layer)];
    return l.current < 0 ? AnimatorStateInfo{} : info(layer, l.current, l.time);
}

AnimatorStateInfo Animator::getNextStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& l = runtime_->layers[size_t(layer)];
    return l.next < 0 ? AnimatorStateInfo{} : info(layer, l.next, l.nextTime);
}

bool Animator::isInTransition(int layer) const {
    if (layer < 0 || layer >= layerCount()) return false;
    return runtime_->layers[size_t(layer)].next >= 0;
}

bool Animator::hasState(int layer, std::string_view state) const {
    if (layer < 0 || layer >= layerCount()) return false;
    return runtime_->layers[size_t(layer)].def->findState(state) != nullptr;
}

// A negative layer searches from the base layer up, and the first layer that has the state wins.
// Otherwise just that layer is searched: layer 5 of 2 gives an upper bound of 2, so the loop does
// not run and the warning follows. The state index is written only on success.
int Animator::findLayerFor(std::string_view state, int layer, int* stateIndex) const {
    const int count = layerCount();
    for (int li = layer < 0 ? 0 : layer; li < (layer < 0 ? count : std::min(layer + 1, count));
         ++li) {
        const Layer& l = runtime_->layers[size_t(li)];
        for (size_t si = 0; si < l.states.size(); ++si)
            if (l.states[si].def->name == state) {
                *stateIndex = int(si);
                return li;
            }
    }
    warnOnce("animator controller '" + controller_->name + "': no state '" + std::string(state) +
             "'" + (layer < 0 ? std::string() : " on layer " + std::to_string(layer)));
    return -1;
}

// Notes what is wanted; applyRequest() carries it out when the layer is next updated. A layer has
// room for one request, so a later call before that tick replaces the earlier one. A negative fade
// stands for a plain play.
void Animator::request(std::string_view state, int layer, std::optional<float> normalizedTime,
                       float fade, bool fixed) {
    if (!runtime_) {
        warnOnce("animator of '" + gameObject().name() + "' has no controller; state '" +
                 std::string(state) + "' not played");
        return;
    }
    int si = -1;
    int li = findLayerFor(state, layer, &si);
    if (li < 0) return;
    Layer& l = runtime_->layers[size_t(li)];
    double t = kNoTime;
    if (normalizedTime) t = std::isfinite(*normalizedTime) ? *normalizedTime : 0;
    l.request = si;
    l.requestTime = t;
    if (fade < 0) {
        l.requestFade = -1;
    } else {
        // A duration that is not fixed is a share of the current state's length: 0.25 of a 2 s
        // state lasts 0.5 s.
        float seconds =
            fixed ? fade : fade * (l.current >= 0 ? l.states[size_t(l.current)].length : 0);
        l.requestFade = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0;
    }
}

void Animator::play(std::string_view state, int layer, std::optional<float> normalizedTime) {
    request(state, layer, normalizedTime, -1, true);
}

void Animator::crossFade(std::string_view state, float normalizedDuration, int layer,
                         std::optional<float> normalizedTime) {
    // A negative duration is raised to 0, since below 0 would mean play. The two differ: a fade of
    // 0 towards a state that is already fading in lets that fade go on, while play() ends it at
    // once.
    request(state, layer, normalizedTime, std::max(0.0f, normalizedDuration), false);
}

void Animator::crossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    std::optional<float> normalizedTime) {
    request(state, layer, normalizedTime, std::max(0.0f, seconds), true);
}

// ---------------------------------------------------------------- IK goals

void Animator::setIKPosition(AvatarIKGoal goal, const Vec3& position) {
    if (runtime_) runtime_->goals[int(goal)].position = position;
}

// A weight lasts for one IK pass: runIK() zeroes the weights before it calls onAnimatorIK, so they
// have to be set in that callback each time. Positions and rotations stay until they are changed.
void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (runtime_) runtime_->goals[int(goal)].positionWeight = weightOf(weight);
}

void Animator::setIKRotation(AvatarIKGoal goal, const Quat& rotation) {
    if (runtime_) runtime_->goals[int(goal)].rotation = rotation;
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (runtime_) runtime_->goals[int(goal)].rotationWeight = weightOf(weight);
}

void Animator::setIKHintPosition(AvatarIKHint hint, const Vec3& position) {
    if (runtime_) runtime_->hints[int(hint)].position = position;
}

void Animator::setIKHintPositionWeight(AvatarIKHint hint, float weight) {
    if (runtime_) runtime_->hints[int(hint)].weight = weightOf(weight);
}

Vec3 Animator::getIKPosition(AvatarIKGoal goal) const {
    return runtime_ ? runtime_->goals[int(goal)].position : Vec3();
}

float Animator::getIKPositionWeight(AvatarIKGoal goal) const {
    return runtime_ ? runtime_->goals[int(goal)].positionWeight : 0;
}

void Animator::setLookAtPosition(const Vec3& position) {
    if (runtime_) runtime_->lookAt = position;
}

void Animator::setLookAtWeight(float weight, float bodyWeight, float headWeight, float,
                               float clampWeight) {
    if (!runtime_) return;
    runtime_->lookWeight = weightOf(weight);
    runtime_->lookBody = weightOf(bodyWeight);
    runtime_->lookHead = weightOf(headWeight);
    runtime_->lookClamp = weightOf(clampWeight);
}

// ---------------------------------------------------------------- the tick

void Animator::advance(float seconds) {
    tick(seconds);
}

void Animator::tick(float seconds) {
    if (ticking_) return;  // a callback of this tick asked for another
    if (hasPendingController_) {
        hasPendingController_ = false;
        setRuntimeAnimatorController(std::move(pendingController_));
    }
    if (pendingRebind_) {
        pendingRebind_ = false;
        rebind();
    }
    if (!runtime_) return;
    // Taken only after the calls above, since they may replace *runtime_.
    Runtime& rt = *runtime_;
    float sp = speed;
    if (!std::isfinite(sp)) {
        warnOnce("animator of '" + gameObject().name() + "': non-finite speed; frozen");
        sp = 0;
    }
    // A negative speed gives a negative step and plays backwards. A step of 0 still runs the whole
    // tick: the pose is written and the callbacks are made, only time stands still.
    double step = double(seconds) * sp;
    if (!std::isfinite(step)) step = 0;
    if (!rt.poseBound) bindPose();

    ticking_ = true;
    // The root's movement is reported per tick, so it starts from none; without applyRootMotion it
    // stays that way.
    deltaPosition_ = Vec3();
    deltaRotation_ = Quat::identity();
    for (size_t i = 0; i < rt.layers.size(); ++i)
        updateLayer(int(i), step);
    // Root motion and IK build on the written pose and so come after it. State calls and clip
    // events go last, when the pose is settled.
    evaluatePose();
    if (applyRootMotion) moveRoot(step);
    // moveRoot() has called components, and these run game code, so the animator's condition is
    // asked for again.
    if (stillLive()) runIK();
    dispatch();
    ticking_ = false;

    // Nothing uses the old runtime from here on, so the changes that callbacks asked for can be
    // made. The controller goes first, so that the rebind applies to the new one.
    if (hasPendingController_ || pendingRebind_) {
        if (hasPendingController_) {
            hasPendingController_ = false;
            setRuntimeAnimatorController(std::move(pendingController_));
        }
        if (pendingRebind_) {
            pendingRebind_ = false;
            rebind();
        }
    }
}

namespace {

/// Whether normalised time going from `prev` to `now` reaches a transition's exit time: for
/// a looping state each time it passes exitTime + k, for one that does not loop from then on.
bool exitReached(bool loop, double prev, double now, float exitTime) {
    // Once passed, this stays true, so a condition that is met late can still let the transition
    // through.
    if (!loop) return now >= exitTime;
    if (now == prev) return false;
    // For exitTime 0.75, going from 1.7 to 1.8 changes the floor from 0 to 1: reached. From 0.8 to
    // 1.2 both floors are 0: not reached. The second test matters for exit times past the first
    // loop: for 1.75, going from 0.7 to 0.8 changes the floor from -2 to -1, but 0.8 is still
    // short of 1.75.
    return std::floor(now - exitTime) != std::floor(prev - exitTime) &&
           std::max(now, prev) >= exitTime;
}

}  // namespace

// Advances one layer: first a waiting request, then the current state, then either the fade under
// way or the search for a transition, not both. A transition found by that search starts at a
// share of 0 and gains weight from the next tick on.
void Animator::updateLayer(int index, double step) {
    Runtime& rt = *runtime_;
    Layer& l = rt.layers[size_t(index)];
    if (l.request >= 0) applyRequest(index);
    if (l.current < 0) return;

    // A layer of weight 0 still keeps time and changes states; only its events and its pose are
    // held back.
    const float layerWeight = index == 0 ? 1.0f : l.weight;
    const float t = l.next >= 0 && l.duration > 0 ? mathf::clamp01(l.elapsed / l.duration) : 0;
    // Normalised time per second: speed 1.5 on a 0.5 s state gives 3. A speed parameter that is
    // not finite makes the state stand still.
    auto rate = [&](const State& s) {
        double v = s.def->speed;
        if (s.speedParameter >= 0) v *= rt.params[size_t(s.speedParameter)].f;
        return std::isfinite(v) ? v / s.length : 0.0;
    };

    const State& cur = l.states[size_t(l.current)];
    // The start of this tick's interval is kept for events, exit times and root motion.
    l.prevTime = l.time;
    l.time += step * rate(cur);
    collectEvents(cur, l.prevTime, l.time, l.fresh, layerWeight * (1 - t));
    // Cleared only by movement, so a state that begins at speed 0 still counts as just begun when
    // it gets going.
    if (l.time != l.prevTime) l.fresh = false;

    if (l.next >= 0) {
        const State& nx = l.states[size_t(l.next)];
        l.nextPrevTime = l.nextTime;
        l.nextTime += step * rate(nx);
        collectEvents(nx, l.nextPrevTime, l.nextTime, l.nextFresh, layerWeight * t);
        if (l.nextTime != l.nextPrevTime) l.nextFresh = false;
        // The absolute value lets a fade complete when the animator plays backwards; at speed 0
        // the fade stands still too.
        l.elapsed += float(std::fabs(step));
        if (l.elapsed >= l.duration) finishTransition(index);
    } else {
        takeTransition(index, l.prevTime);
    }

    // Read after the steps above, so the update call goes to the state that is current now. Enter
    // and exit calls from this tick are already ahead of it in the queue.
    if (!l.states[size_t(l.current)].behaviours.empty()) queueCall(kUpdate, index, l.current);
    if (l.next >= 0 && !l.states[size_t(l.next)].behaviours.empty())
        queueCall(kUpdate, index, l.next);
}

// Carries out a waiting play or cross-fade. The rule differs with the start time: a given time
// moves the state there even if it is playing already, while without one a state that is playing
// or fading in may be left as it is.
void Animator::applyRequest(int index) {
    Layer& l = runtime_->layers[size_t(index)];
    const int s = l.request;
    const double t = l.requestTime;
    const float fade = l.requestFade;
    l.request = -1;
    const bool hasTime = !std::isnan(t);

    if (fade < 0) {  // play
        // Playing the current state calls off a fade away from it and lets its time run on.
        if (!hasTime && s == l.current) {
            if (l.next >= 0) {
                queueCall(kExit, index, l.next);
                l.next = -1;
            }
            return;
        }
        // Playing the state that is fading in ends the fade at once and keeps its time.
        if (!hasTime && s == l.next) {
            finishTransition(index);
            return;
        }
        switchTo(index, s, hasTime ? t : 0);
        return;
    }
    // Already there or on the way, so asking for the same cross-fade every frame does not restart
    // it.
    if (!hasTime && (s == l.next || (s == l.current && l.next < 0))) return;
    if (l.next >= 0) {
        // Interrupted: the state that weighs more stays as the source of the new fade.
        float w = l.duration > 0 ? l.elapsed / l.duration : 1;
        // With 0.3 s of a 0.5 s fade gone, the share is 0.6 and the incoming state becomes the
        // source. At 0.2 s it is 0.4, and the incoming state is dropped with an exit call.
        if (w >= 0.5f) {
            finishTransition(index);
        } else {
            queueCall(kExit, index, l.next);
            l.next = -1;
            l.elapsed = l.duration = 0;
        }
    }
    if (s == l.current) {
        switchTo(index, s, hasTime ? t : 0);
        return;
    }
    startTransition(index, s, fade, hasTime ? t : 0);
}

// All conditions have to hold; with none the answer is true, which a transition with just an exit
// time relies on. Indices and types were checked while building and are not checked again.
bool Animator::conditionsHold(const Transition& t) const {
    const Runtime::Param* params = runtime_->params.data();
    for (const Transition::Condition& c : t.conditions) {
        const Runtime::Param& p = params[c.parameter];
        const bool isInt = c.type == ParameterType::Int;
        const float v = isInt ? float(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                // Ints are compared as ints, because a float cannot hold every large one: 16777217
                // would turn into 16777216 and match it.
                ok = isInt ? p.i == c.wholeThreshold : v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = isInt ? p.i != c.wholeThreshold : v != c.threshold;
                break;
            case ConditionMode::If:
                ok = p.b;
                break;
            case ConditionMode::IfNot:
                ok = !p.b;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Starts the first transition that is ready and tells whether there was one. Those from any state
// come before the current state's own, and within a list the order in the controller decides.
bool Animator::takeTransition(int index, double prevTime) {
    Runtime& rt = *runtime_;
    Layer& l = rt.layers[size_t(index)];
    const State& cur = l.states[size_t(l.current)];
    auto ready = [&](const Transition& t) {
        if (t.hasExitTime && !exitReached(cur.loop, prevTime, l.time, t.exitTime)) return false;
        return conditionsHold(t);
    };
    const Transition* taken = nullptr;
    for (const Transition& t : l.anyState) {
        // Without this test a condition that stays true would make the state restart itself again
        // and again.
        if (t.destination == l.current && !t.canTransitionToSelf) continue;
        if (ready(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken) {
        for (const Transition& t : cur.transitions) {
            if (ready(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) return false;
    const Transition& t = *taken;
    // The transition uses up the triggers it tested.
    for (const Transition::Condition& c : t.conditions)
        if (c.type == ParameterType::Trigger && c.mode == ConditionMode::If)
            rt.params[size_t(c.parameter)].b = false;
    // `cur` is the state being left: a duration of 0.1 on a 3 s state fades for 0.3 s, unless the
    // duration is given in seconds.
    float seconds = t.def->fixedDuration ? t.def->duration : t.def->duration * cur.length;
    startTransition(index, t.destination, std::isfinite(seconds) ? seconds : 0, t.def->offset);
    return true;
}

void Animator::startTransition(int index, int destination, float seconds, double offset) {
    Layer& l = runtime_->layers[size_t(index)];
    if (!std::isfinite(offset)) offset = 0;
    // Nothing to fade over, so the state changes at once. A layer with `next` set by the lines
    // below therefore has a duration above 0.
    if (!(seconds > 0)) {
        switchTo(index, destination, offset);
        return;
    }
    l.next = destination;
    l.nextTime = l.nextPrevTime = offset;
    l.nextFresh = true;
    l.elapsed = 0;
    l.duration = seconds;
    // The enter call belongs to the start of the fade. finishTransition() queues the old state's
    // exit but no second enter.
    queueCall(kEnter, index, destination);
}

// Changes state without a fade. A state that was fading in is left as well, so behaviours see the
// exits first and then the new state's enter.
void Animator::switchTo(int index, int destination, double normalizedTime) {
    Layer& l = runtime_->layers[size_t(index)];
    if (l.next >= 0) {
        queueCall(kExit, index, l.next);
        l.next = -1;
    }
    if (l.current >= 0) queueCall(kExit, index, l.current);
    l.current = destination;
    // Both times are set, so the jump is not taken for movement by root motion.
    l.time = l.prevTime = normalizedTime;
    l.fresh = true;
    l.elapsed = l.duration = 0;
    queueCall(kEnter, index, destination);
}

// The incoming state takes the current one's place along with its time, its interval for this tick
// and its fresh flag, so events and root motion go on without a gap.
void Animator::finishTransition(int index) {
    Layer& l = runtime_->layers[size_t(index)];
    if (l.next < 0) return;
    queueCall(kExit, index, l.current);
    l.current = l.next;
    l.time = l.nextTime;
    l.prevTime = l.nextPrevTime;
    l.fresh = l.nextFresh;
    l.next = -1;
    l.elapsed = l.duration = 0;
}

// Does nothing for a state without behaviours. The time is looked up by the state's place in the
// layer, so an exit has to be queued before `current` or `next` is changed, and an enter after it.
void Animator::queueCall(int kind, int layer, int state) {
    Runtime& rt = *runtime_;
    const Layer& l = rt.layers[size_t(layer)];
    if (l.states[size_t(state)].behaviours.empty()) return;
    double time = state == l.current ? l.time : state == l.next ? l.nextTime : 0;
    rt.calls.push_back({kind, layer, state, info(layer, state, time)});
}

// Gathers the clip events passed between two normalised times; pointers to them wait in the
// runtime for dispatch(). The state's length turns the times into seconds: 1.25 to 1.5 on a 2 s
// state is 2.5 to 3 s. A state without a clip or without weight adds nothing.
void Animator::collectEvents(const State& s, double from, double to, bool fresh, float weight) {
    if (!(weight > 0) || s.clip < 0 || from == to) return;
    const AnimationClip& clip = *runtime_->binding.clip(s.clip).clip;
    if (clip.events.empty()) return;
    clip.eventsBetween(from * s.length, to * s.length, fresh, s.wrap, runtime_->events);
}

// Mixes the layers from the base up and writes the result once at the end. Within a layer the
// current state weighs 1 - t and the incoming one t; the layer as a whole then goes over those
// below it with its own weight. The base layer is laid down fully, as an override.
void Animator::evaluatePose() {
    Runtime& rt = *runtime_;
    rt.mixer.begin(rt.binding);
    // The system lends its memo during its own pass. A tick made by advance() outside the pass
    // gets null.
    SampleMemo* memo = system_ ? system_->sampleMemo() : nullptr;
    for (size_t i = 0; i < rt.layers.size(); ++i) {
        const Layer& l = rt.layers[i];
        const float layerWeight = i == 0 ? 1.0f : l.weight;
        if (l.current < 0 || !(layerWeight > 0)) continue;
        const float t = l.next >= 0 && l.duration > 0 ? mathf::clamp01(l.elapsed / l.duration) : 0;
        rt.mixer.beginLayer();
        auto sampleState = [&](const State& s, double time, float w) {
            if (s.clip < 0 || !(w > 0)) return;
            const AnimationBinding::BoundClip& bc = rt.binding.clip(s.clip);
            // Scaled by the clip's own length and not by the state's, which may have been raised
            // to the minimum. localTime() then wraps the result into the clip.
            rt.mixer.sample(bc, bc.clip->localTime(time * bc.clip->length, s.wrap), w, memo);
        };
        sampleState(l.states[size_t(l.current)], l.time, 1 - t);
        if (l.next >= 0) sampleState(l.states[size_t(l.next)], l.nextTime, t);
        rt.mixer.endLayer(layerWeight, i == 0 ? LayerBlending::Override : l.def->blending);
    }
    rt.mixer.write(rt.binding, true, applyRootMotion);
}

void Animator::moveRoot(double step) {
    Runtime& rt = *runtime_;
    const AnimationBinding& b = rt.binding;
    Vec3 move;
    Quat turn = Quat::identity();
    if (b.rootTarget() >= 0 && step != 0 && !rt.layers.empty()) {
        // Root motion comes from the base layer: each playing state's displacement over this
        // tick, unwrapped across loops, weighted as in the pose.
        const Layer& l = rt.layers[0];
        const float t = l.next >= 0 && l.duration > 0 ? mathf::clamp01(l.elapsed / l.duration) : 0;
        auto add = [&](const State& s, double from, double to, float w) {
            if (s.clip < 0 || !(w > 0)) return;
            const AnimationBinding::BoundClip& bc = b.clip(s.clip);
            const AnimationClip& c = *bc.clip;
            const double len = c.length;
            double a = from * len, z = to * len;
            Vec3 d;
            Quat r;
            // The end of the clip was crossed, so the plain difference of two positions would jump
            // back. For a 1 s clip that moves from 0 to 2, going from 0.9 to 2.1 crosses it twice:
            // 0.2 to the end, one whole loop of 2, and 0.2 from the start make 2.4.
            if (s.wrap == WrapMode::Loop && len > 0 && std::floor(a / len) != std::floor(z / len)) {
                const double loops = std::floor(z / len) - std::floor(a / len);
                const Vec3 p0 = b.rootPosition(bc, 0), p1 = b.rootPosition(bc, float(len));
                const float la = c.localTime(a, s.wrap), lz = c.localTime(z, s.wrap);
                if (loops > 0) {
                    d = (p1 - b.rootPosition(bc, la)) + (p1 - p0) * float(loops - 1) +
                        (b.rootPosition(bc, lz) - p0);
                } else {
                    // The same backwards: from 1.1 to 0.9 in that clip is -0.2 down to the start
                    // and -0.2 from the end, with no whole loop between, so -0.4.
                    d = (p0 - b.rootPosition(bc, la)) + (p0 - p1) * float(-loops - 1) +
                        (b.rootPosition(bc, lz) - p1);
                }
                r = b.rootRotation(bc, la).inverse() * b.rootRotation(bc, lz);
            } else {
                const float la = c.localTime(a, s.wrap), lz = c.localTime(z, s.wrap);
                d = b.rootPosition(bc, lz) - b.rootPosition(bc, la);
                r = b.rootRotation(bc, la).inverse() * b.rootRotation(bc, lz);
            }
            move += d * w;
            // A turn cannot be scaled by a factor as a move can, so its weighted part is found by
            // slerp from no turn at all.
            turn = (turn * Quat::slerp(Quat::identity(), r.normalized(), w)).normalized();
        };
        add(l.states[size_t(l.current)], l.prevTime, l.time, 1 - t);
        if (l.next >= 0) add(l.states[size_t(l.next)], l.nextPrevTime, l.nextTime, t);
        Transform& tf = transform();
        // The clip's movement is relative to the root, so it is turned to where the root faces.
        // This reads the rotation before the new turn is applied below.
        deltaPosition_ = tf.rotation() * move;
        deltaRotation_ = turn;
        if (deltaPosition_ != Vec3()) tf.setPosition(tf.position() + deltaPosition_);
        if (turn != Quat::identity()) tf.setRotation(tf.rotation() * turn);
    }
    GameObject& g = gameObject();
    // The callbacks are made even when the root did not move. Size and state are asked for on each
    // round, because a callback may change the component list or the animator.
    for (size_t i = 0; i < g.components().size() && stillLive(); ++i) {
        Component* c = g.components()[i].get();
        if (c->isActiveAndEnabled()) c->onAnimatorMove();
    }
}

// For each layer with an IK pass, clears the weights, lets the components set goals in
// onAnimatorIK and solves them. Later layers work on the pose that earlier ones left.
void Animator::runIK() {
    Runtime& rt = *runtime_;
    GameObject& g = gameObject();
    // getBoneTransform once the bones are found (bindPose finds them), without its checks.
    auto bone = [this](HumanBone b) -> Transform* {
        if (!bonesResolved_) return getBoneTransform(b);
        GameObject* o = bones_[size_t(b)].get();
        return o ? &o->transform() : nullptr;
    };
    for (size_t li = 0; li < rt.layers.size(); ++li) {
        if (!rt.layers[li].def->ikPass) continue;
        for (auto& goal : rt.goals)
            goal.positionWeight = goal.rotationWeight = 0;
        for (auto& hint : rt.hints)
            hint.weight = 0;
        rt.lookWeight = 0;
        for (size_t i = 0; i < g.components().size(); ++i) {
            Component* c = g.components()[i].get();
            if (c->isActiveAndEnabled()) c->onAnimatorIK(int(li));
            // Asked after each callback, as any of them may have ended this animator's run.
            if (!stillLive()) return;
        }
        if (!runtime_) return;
        // The look-at goes before the arms: it can turn the chest, and arms attached there would
        // be carried off their goals if they were solved first.
        if (rt.lookWeight > 0) {
            Transform* body = bone(HumanBone::Chest);
            // The spine stands in when the avatar has no chest bone or it was not found.
            if (!body) body = bone(HumanBone::Spine);
            IKSolver::lookAt(body, bone(HumanBone::Head), rt.lookAt, rt.lookWeight, rt.lookBody,
                             rt.lookHead, rt.lookClamp);
        }
        struct Arm {
            HumanBone upper, lower, hand;
        };
        const Arm arms[2] = {
            {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
            {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand}};
        for (int side = 0; side < 2; ++side) {
            const Runtime::Goal& goal = rt.goals[side];
            const Runtime::Hint& hint = rt.hints[side];
            Transform* hand = bone(arms[side].hand);
            // Reaching needs all three bones of the arm. If one is missing, the code goes on to
            // the plain turn of the hand below.
            if (goal.positionWeight > 0) {
                Transform* upper = bone(arms[side].upper);
                Transform* lower = bone(arms[side].lower);
                if (upper && lower && hand) {
                    // The hand's turn follows the arm's: the solver carries the arm's poses on.
                    IKSolver::reach(*upper, *lower, *hand, goal.position, goal.positionWeight,
                                    hint.weight > 0 ? &hint.position : nullptr, hint.weight,
                                    goal.rotation, goal.rotationWeight);
                    continue;
                }
            }
            if (goal.rotationWeight > 0 && hand)
                IKSolver::rotateTo(*hand, goal.rotation, goal.rotationWeight);
        }
    }
}

// Delivers the queued state calls in the order they were queued, then the clip events. The state
// calls thus run before an event from the same tick, even one that was passed before the state
// changed.
void Animator::dispatch() {
    Runtime& rt = *runtime_;
    // Nothing here can rebuild the runtime: controller changes wait for the end of the tick.
    for (size_t k = 0; k < rt.calls.size(); ++k) {
        const Runtime::Call& call = rt.calls[k];
        State& s = rt.layers[size_t(call.layer)].states[size_t(call.state)];
        for (size_t b = 0; b < s.behaviours.size(); ++b) {
            StateMachineBehaviour& h = *s.behaviours[b];
            switch (call.kind) {
                case kEnter:
                    h.onStateEnter(*this, call.info, call.layer);
                    break;
                case kUpdate:
                    h.onStateUpdate(*this, call.info, call.layer);
                    break;
                default:
                    h.onStateExit(*this, call.info, call.layer);
                    break;
            }
        }
    }
    // Emptied once all of them have run; the vectors keep their storage for the next tick.
    rt.calls.clear();
    for (size_t k = 0; k < rt.events.size(); ++k) {
        const AnimationEvent& e = *rt.events[k];
        // If the object has become inactive by now, an event that finds no receiver is not
        // reported.
        GameObject& g = gameObject();
        // A missing receiver would be met every loop: it is logged once.
        if (!g.sendMessage(e.function, e.argument, Receiver::Optional) && g.activeInHierarchy())
            warnOnce("animation event '" + e.function + "' has no receiver on '" + g.name() + "'");
    }
    rt.events.clear();
}

}  // namespace engine

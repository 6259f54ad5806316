// The state-machine animator of a character or prop: parameters, layered states and
// transitions from an AnimatorController, events at clip times, a placeholder humanoid
// skeleton (Avatar) with hand and look-at IK, and root motion. It ticks in the animation
// module's pass (AnimationSystem), after routines and before the late frame.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AnimationSystem;

/// Rules worth knowing:
/// - play() and crossFade() take effect at the animator's next tick (this frame's animation
///   pass when called from update); until then the state info shows the old state.
/// - play() of the state already playing keeps it going; it restarts only when a
///   normalisedTime is given. It lands at once on a state that a transition is fading into.
///   crossFade() to the playing state (or the one being faded into) without a time does
///   nothing; a cross-fade that interrupts another keeps the state with the larger weight as
///   its source.
/// - While a layer is in a transition it checks no further transitions.
/// - A trigger stays set until a transition that tests it is taken, or resetTrigger.
/// - Disabling the component (or its object) pauses it; enabling it again goes on where it
///   was. rebind() starts afresh. A clone starts afresh with the same settings.
/// - The animator owns the channels its clips animate and the rotations of its avatar's
///   bones: it writes them every tick (rest values where nothing plays). Code that adjusts
///   bones does so in lateUpdate, after the animator.
/// - Unknown state, parameter or layer names give a log line (once per controller and name)
///   and change nothing; getters give 0, false or an empty state.
class Animator : public Behaviour<Animator> {
public:
    /// Motions shorter than this are stretched to it (s).
    static constexpr float kMinStateLength = 1e-3f;

    /// A parameter name with the slot it was found in, for code that sets the same parameter
    /// every frame. The slot is kept with the controller it belongs to; under another
    /// controller, or once that controller's parameter list has grown or shrunk, the name is
    /// looked up again, so it acts exactly as the by-name call. One handle may serve several
    /// animators; `name` must outlive it (a constant).
    class ParameterHandle {
    public:
        explicit ParameterHandle(std::string_view name) : name_(name) {}
        std::string_view name() const { return name_; }

    private:
        friend class Animator;
        std::string_view name_;
        int slot_ = -1;  ///< -1: not there, or of another type (already logged)
        ParameterType type_ = ParameterType::Float;
        size_t count_ = 0;  ///< parameters the controller held when the slot was found
        std::weak_ptr<const AnimatorController> controller_;  ///< holds its identity only
    };

    Animator();
    Animator(const Animator& other);  ///< settings only: controller, avatar, speed, root motion
    ~Animator() override;

    // Designer settings.
    float speed = 1;  ///< multiplies the game clock; 0 freezes, negative plays backwards
    /// The animated object's own position and rotation curves move it by their change each
    /// tick, turned to its facing, instead of setting its local pose; onAnimatorMove() then
    /// runs on its components, which can read deltaPosition() / deltaRotation().
    bool applyRootMotion = false;

    static void reflect(Reflector<Animator>& r);

    void setRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }
    void setAvatar(std::shared_ptr<const Avatar> avatar);
    const std::shared_ptr<const Avatar>& avatar() const { return avatar_; }
    bool isHuman() const { return avatar_ && avatar_->isHuman(); }
    /// Active, enabled and playing a controller.
    bool isInitialized() const;
    /// Restores the rest pose, finds clip targets and bones again and restarts every layer in
    /// its default state with the parameters at their defaults.
    void rebind();

    // Parameters.
    void setFloat(std::string_view name, float value);
    /// Moves the parameter towards `value` with a critically damped spring that takes about
    /// `dampTime` s; call it every frame with the frame time.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;
    // The same by handle (see ParameterHandle).
    void setFloat(ParameterHandle& parameter, float value);
    void setFloat(ParameterHandle& parameter, float value, float dampTime, float deltaTime);
    void setBool(ParameterHandle& parameter, bool value);
    void setTrigger(ParameterHandle& parameter);

    // Layers and states.
    int layerCount() const;
    int layerIndex(std::string_view layerName) const;  ///< -1 when absent
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);  ///< 0..1; the base layer stays at 1
    AnimatorStateInfo getCurrentStateInfo(int layer) const;
    AnimatorStateInfo getNextStateInfo(int layer) const;  ///< empty outside a transition
    bool isInTransition(int layer) const;
    bool hasState(int layer, std::string_view state) const;
    /// Plays `state` on `layer` (-1: the first layer that has it) from `normalizedTime`.
    void play(std::string_view state, int layer = -1,
              std::optional<float> normalizedTime = std::nullopt);
    /// Fades into `state` over `normalizedDuration` of the current state's length.
    void crossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   std::optional<float> normalizedTime = std::nullopt);
    void crossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              std::optional<float> normalizedTime = std::nullopt);

    // Skeleton.
    /// The object playing `bone` under this animator's object; null without an avatar or
    /// when the avatar's object name is not found.
    Transform* getBoneTransform(HumanBone bone) const;

    // IK, for components inside onAnimatorIK(layer); goals are cleared before every pass.
    void setIKPosition(AvatarIKGoal goal, const Vec3& position);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotation(AvatarIKGoal goal, const Quat& rotation);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    void setIKHintPosition(AvatarIKHint hint, const Vec3& position);
    void setIKHintPositionWeight(AvatarIKHint hint, float weight);
    Vec3 getIKPosition(AvatarIKGoal goal) const;
    float getIKPositionWeight(AvatarIKGoal goal) const;
    void setLookAtPosition(const Vec3& position);
    /// `clampWeight` 0 lets a bone turn up to 90 degrees, 1 up to 45.
    void setLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1,
                         float eyesWeight = 0, float clampWeight = 0.5f);

    // Root motion of the last tick (applyRootMotion).
    const Vec3& deltaPosition() const { return deltaPosition_; }  ///< world space
    const Quat& deltaRotation() const { return deltaRotation_; }

    /// Advances by `seconds` and applies the pose now, outside the animation pass (tools and
    /// tests); the usual frame does this by itself.
    void advance(float seconds);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationSystem;
    struct Runtime;
    struct Layer;
    struct State;
    struct Transition;

    void tick(float seconds);
    void buildRuntime();
    void bindPose();
    void warnOnce(const std::string& text) const;
    int parameter(std::string_view name, ParameterType type, bool write) const;
    int parameter(ParameterHandle& handle, ParameterType type) const;
    void writeFloat(int slot, std::string_view name, float value);
    void writeFloat(int slot, std::string_view name, float value, float dampTime, float deltaTime);
    int findLayerFor(std::string_view state, int layer, int* stateIndex) const;
    void request(std::string_view state, int layer, std::optional<float> normalizedTime, float fade,
                 bool fixed);
    void updateLayer(int index, double step);
    void applyRequest(int index);
    bool takeTransition(int index, double prevTime);
    bool conditionsHold(const Transition& t) const;
    void startTransition(int index, int destination, float seconds, double offset);
    void switchTo(int index, int destination, double normalizedTime);
    void finishTransition(int index);
    void queueCall(int kind, int layer, int state);
    AnimatorStateInfo info(int layer, int state, double time) const;
    void collectEvents(const State& s, double from, double to, bool fresh, float weight);
    void evaluatePose();
    void moveRoot(double step);
    void runIK();
    void dispatch();
    bool stillLive() const { return isActiveAndEnabled(); }

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const Avatar> avatar_;
    std::unique_ptr<Runtime> runtime_;
    std::shared_ptr<const AnimatorController> pendingController_;
    bool hasPendingController_ = false;
    bool pendingRebind_ = false;
    bool ticking_ = false;
    mutable std::array<Ref<GameObject>, kHumanBoneCount> bones_;
    mutable bool bonesResolved_ = false;
    Vec3 deltaPosition_;
    Quat deltaRotation_;
    AnimationSystem* system_ = nullptr;
    int slot_ = -1;  ///< in the system's list while enabled
};

}  // namespace engine

// The content of a state-machine animator, as plain data: parameters, and layers of named
// states (a clip or a motion length, a speed) joined by transitions with conditions, exit
// times and durations, plus any-state transitions. Content builds one in code and shares it
// between animators; a controller must not change once an animator plays it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };

/// Greater, Less: float and int parameters; Equals, NotEqual: int parameters (floats compare
/// exactly); If, IfNot: bool and trigger parameters.
enum class ConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };

/// Override replaces the layers below by the layer's weight; Additive adds the difference
/// between the layer's pose and the rest pose.
enum class LayerBlending { Override, Additive };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string destination;                    ///< a state of the same layer
    std::vector<AnimatorCondition> conditions;  ///< all must hold
    /// Also wait for the source state's normalised time to pass `exitTime` (each loop, for a
    /// looping state: exitTime, exitTime + 1, ...; from then on, for one that does not loop).
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.25f;            ///< cross-fade: s, or a share of the source state's length
    bool fixedDuration = true;         ///< `duration` is in seconds
    float offset = 0;                  ///< normalised time at which the destination starts
    bool canTransitionToSelf = false;  ///< any-state transitions: may restart the current state

    /// Adds a condition; returns this transition for chaining.
    AnimatorTransition& when(ConditionMode mode, std::string parameter, float threshold = 0);
    AnimatorTransition& exitAt(float normalizedTime);
    AnimatorTransition& fade(float seconds);
};

struct AnimatorState {
    std::string name;
    std::string tag;
    std::shared_ptr<const AnimationClip> clip;  ///< null: an empty state of `length`
    float length = 1;                           ///< s, the motion length of a state without a clip
    bool loop = false;           ///< whether a state without a clip loops (a clip says for itself)
    float speed = 1;             ///< negative plays backwards
    std::string speedParameter;  ///< a float parameter multiplying `speed`; "" for none
    std::vector<AnimatorTransition> transitions;  ///< checked in order; the first that holds
    /// Hooks for this state; every animator plays its own copies.
    std::vector<std::shared_ptr<const StateMachineBehaviour>> behaviours;

    /// The reference stays valid until the next transition is added to this state.
    AnimatorTransition& addTransition(std::string destination);
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;  ///< the base layer (index 0) always plays at weight 1
    LayerBlending blending = LayerBlending::Override;
    bool ikPass = false;       ///< run onAnimatorIK(layer) and the IK solver after the pose
    std::string defaultState;  ///< "" for the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  ///< checked before the state's own

    /// The reference stays valid until the next state is added to this layer.
    AnimatorState& addState(std::string stateName, std::shared_ptr<const AnimationClip> clip = {});
    AnimatorTransition& addAnyStateTransition(std::string destination);
    AnimatorState* findState(std::string_view stateName);
    const AnimatorState* findState(std::string_view stateName) const;
};

class AnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string controllerName) : name(std::move(controllerName)) {}

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    AnimatorController& addFloat(std::string parameter, float value = 0);
    AnimatorController& addInt(std::string parameter, int value = 0);
    AnimatorController& addBool(std::string parameter, bool value = false);
    AnimatorController& addTrigger(std::string parameter);
    /// The reference stays valid until the next layer is added.
    AnimatorLayer& addLayer(std::string layerName, float weight = 1);
    const AnimatorParameter* findParameter(std::string_view parameter) const;
};

}  // namespace engine

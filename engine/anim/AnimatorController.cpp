/*
 * Builds a controller's plain data through small calls. Calls that add parameters and the
 * transition setters return the same object, so they chain; calls that add a layer, state or
 * transition return the new element to be filled in. That element lives in a vector, so a
 * reference to it dies once a later addition makes the vector reallocate. Names are stored as
 * given: duplicates and destinations that match no state pass without a check.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

AnimatorTransition& AnimatorTransition::when(ConditionMode mode, std::string parameter,
                                             float threshold) {
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::exitAt(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

// Switches the unit to seconds along with the value. A fade given as a share of the source state's
// length is set through the fields instead, with fixedDuration false.
AnimatorTransition& AnimatorTransition::fade(float seconds) {
    duration = seconds;
    fixedDuration = true;
    return *this;
}

AnimatorTransition& AnimatorState::addTransition(std::string destination) {
    AnimatorTransition& t = transitions.emplace_back();
    t.destination = std::move(destination);
    return t;
}

AnimatorState& AnimatorLayer::addState(std::string stateName,
                                       std::shared_ptr<const AnimationClip> clip) {
    AnimatorState& s = states.emplace_back();
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    return s;
}

AnimatorTransition& AnimatorLayer::addAnyStateTransition(std::string destination) {
    AnimatorTransition& t = anyStateTransitions.emplace_back();
    t.destination = std::move(destination);
    return t;
}

// The first match wins, so a later state of the same name can't be reached here. The pointer goes
// stale when addState reallocates the vector.
AnimatorState* AnimatorLayer::findState(std::string_view stateName) {
    for (AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimatorState* AnimatorLayer::findState(std::string_view stateName) const {
    for (const AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

AnimatorController& AnimatorController::addFloat(std::string parameter, float value) {
    parameters.push_back({std::move(parameter), ParameterType::Float, value, 0, false});
    return *this;
}

AnimatorController& AnimatorController::addInt(std::string parameter, int value) {
    parameters.push_back({std::move(parameter), ParameterType::Int, 0, value, false});
    return *this;
}

AnimatorController& AnimatorController::addBool(std::string parameter, bool value) {
    parameters.push_back({std::move(parameter), ParameterType::Bool, 0, 0, value});
    return *this;
}

AnimatorController& AnimatorController::addTrigger(std::string parameter) {
    parameters.push_back({std::move(parameter), ParameterType::Trigger, 0, 0, false});
    return *this;
}

AnimatorLayer& AnimatorController::addLayer(std::string layerName, float weight) {
    AnimatorLayer& l = layers.emplace_back();
    l.name = std::move(layerName);
    l.defaultWeight = weight;
    return l;
}

const AnimatorParameter* AnimatorController::findParameter(std::string_view parameter) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

}  // namespace engine

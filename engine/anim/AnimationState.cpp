/*
 * Converts between seconds and shares of the clip's length, with a length of 0 when there is no
 * clip; a non-finite share is ignored, and 2.5 on a 2 s clip sets 5 s.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

namespace engine {

AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip,
                               WrapMode wrap)
    : wrapMode(wrap), name_(std::move(name)), clip_(std::move(clip)) {}

float AnimationState::length() const {
    return clip_ ? clip_->length : 0;
}

float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0 ? time / len : 0;
}

void AnimationState::setNormalizedTime(float t) {
    if (std::isfinite(t)) time = t * length();
}

}  // namespace engine

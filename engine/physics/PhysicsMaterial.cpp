/*
 * Combines two surfaces' values by the higher-ranking mode and brings a material's numbers into
 * range.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>
#include <cmath>

namespace engine {

float PhysicsMaterial::combine(float a, Combine modeA, float b, Combine modeB) {
    // Scoped enumerators compare in declaration order, so the order in the header is the ranking.
    switch (std::max(modeA, modeB)) {
        case Combine::Average:
            return (a + b) * 0.5f;
        case Combine::Minimum:
            return std::min(a, b);
        case Combine::Multiply:
            return a * b;
        case Combine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

PhysicsMaterial PhysicsMaterial::sanitized() const {
    PhysicsMaterial m = *this;
    // NaN is tested first because std::clamp would return it unchanged.
    m.friction = std::isnan(friction) ? kDefaultFriction : std::clamp(friction, 0.0f, kMaxFriction);
    m.bounciness = std::isnan(bounciness) ? 0.0f : std::clamp(bounciness, 0.0f, 1.0f);
    return m;
}

}  // namespace engine

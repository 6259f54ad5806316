// The surface of a collider: friction, bounciness, how they combine with the surface touched,
// and a name that tells footsteps and impacts what the surface is.
#pragma once

#include <string>

namespace engine {

struct PhysicsMaterial {
    /// When two surfaces meet, the one whose mode ranks higher (Average < Minimum < Multiply
    /// < Maximum) decides how their values combine.
    enum class Combine { Average, Minimum, Multiply, Maximum };

    static constexpr float kDefaultFriction = 0.6f;
    static constexpr float kMaxFriction = 10.0f;  ///< friction is clamped to [0, kMaxFriction]

    std::string name;                   ///< surface kind, e.g. "Metal"; may be empty
    float friction = kDefaultFriction;  ///< Coulomb coefficient, [0, kMaxFriction]
    float bounciness = 0;               ///< restitution, [0, 1]
    Combine frictionCombine = Combine::Average;
    Combine bounceCombine = Combine::Average;

    /// Combines one value of each surface by the higher-ranking of their modes.
    static float combine(float a, Combine modeA, float b, Combine modeB);
    /// The material with friction and bounciness clamped into range (NaN gives the default).
    PhysicsMaterial sanitized() const;
};

}  // namespace engine

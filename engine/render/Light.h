// A light of the scene: the sun (directional, the one that casts the shadow map), or a point
// or spot light with a range.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/QualitySettings.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour<Light> {
public:
    static constexpr float kMaxSpotAngle = 179;  ///< degrees

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;   ///< multiplies the colour; 0 is off
    float range = 10;      ///< point and spot: scene units where the light ends
    float spotAngle = 30;  ///< spot: full cone angle in degrees
    /// Directional only: whether it casts the frame's shadow map (the quality level may
    /// lower Soft to Hard or drop shadows).
    ShadowQuality shadows = ShadowQuality::None;
    float shadowStrength = 1;  ///< 0..1

    static void reflect(Reflector<Light>& r) {
        r.field("intensity", &Light::intensity)
            .field("range", &Light::range)
            .field("spotAngle", &Light::spotAngle)
            .field("color", &Light::color);
    }
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

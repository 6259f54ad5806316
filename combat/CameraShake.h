// Shakes a transform (its own by default) for shakeDuration seconds: a random offset inside a
// sphere of shakeAmount around its local position, which it returns to exactly afterwards.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class CameraShake : public engine::Behaviour<CameraShake> {
public:
    engine::Ref<engine::GameObject> camTransform;  ///< the shaken object; null: this one
    float shakeDuration = 0;                       ///< s left; whoever wants a shake sets it
    float shakeAmount = 0.7f;                      ///< units
    float decreaseFactor = 1;                      ///< seconds of shake used per second
    engine::Vec3 originalPos;

    static void reflect(engine::Reflector<CameraShake>& r) {
        r.field("shakeDuration", &CameraShake::shakeDuration)
            .field("shakeAmount", &CameraShake::shakeAmount);
    }

    void awake() override;
    void onEnable() override;
    void update() override;
};

}  // namespace game

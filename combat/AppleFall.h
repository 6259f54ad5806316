// A hanging object (a fruit, a lamp) that drops when shot or touched: its rigid body starts
// without gravity and gets it, with a sound, the first time.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class AppleFall : public engine::Behaviour<AppleFall> {
public:
    static constexpr float kMinPitch = 0.75f;  ///< of the time scale: the lowest pitch

    engine::Ref<engine::GameObject> myTransform;

    static void reflect(engine::Reflector<AppleFall>& r);

    void awake() override;
    void onCollisionEnter(const engine::Collision&) override { fall(); }
    /// Any damage makes it fall.
    void ApplyDamage(float damage);

private:
    void fall();
};

}  // namespace game

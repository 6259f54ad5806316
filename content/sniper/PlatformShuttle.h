// Carries its kinematic body to and fro between its start and `travel` away from it, at a
// steady speed, in physics steps: a moving platform to ride.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Rigidbody;
}

namespace content::sniper {

class PlatformShuttle : public engine::Behaviour<PlatformShuttle> {
public:
    engine::Vec3 travel{4, 0, 0};  ///< m from the start to the far end
    float speed = 1;               ///< m/s

    void start() override;
    void fixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> body_;
    engine::Vec3 origin_;
    float along_ = 0;    ///< m from the start
    float heading_ = 1;  ///< +1 outwards, -1 back
};

}  // namespace content::sniper

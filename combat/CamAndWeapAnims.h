// The animated vectors of the camera-and-weapon bob, on the camera's parent object: the bob
// animator's clips drive them and the camera and weapons read them. The walking clips' step
// events reach the player's footsteps through it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class CamAndWeapAnims : public engine::Behaviour<CamAndWeapAnims> {
public:
    engine::Vec3 camPosAnim, camAngleAnim, weapPosAnim, weapAngleAnim;

    static void reflect(engine::Reflector<CamAndWeapAnims>& r);

    /// A step event of the walking camera's clip: the player's Footsteps plays one step.
    void FootstepSfx();
};

}  // namespace game

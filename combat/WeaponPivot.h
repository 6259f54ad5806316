// The held weapon's pivot under the weapon root. For now the jump and landing animations the
// walker starts and the animated offset the sights read; the weapon's turn about the pivot
// and dead-zone aiming come with the weapons.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
}

namespace game {

class FPSRigidBodyWalker;

class WeaponPivot : public engine::Behaviour<WeaponPivot> {
public:
    engine::Ref<engine::Animator> PivotAnimatorComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Vec3 animOffsetTarg;  ///< degrees, driven by the pivot's clips
    bool deadzoneZooming = false;
    bool deadzoneLooking = false;

    static void reflect(engine::Reflector<WeaponPivot>& r);

    void start() override;
    /// Trigger "WeaponJump" / "WeaponLand" when the walker plays jumping animations.
    void PlayJumpAnim();
    void PlayLandAnim();
};

}  // namespace game

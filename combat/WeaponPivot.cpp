#include "combat/WeaponPivot.h"

#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "engine/anim/Animator.h"

namespace game {

void WeaponPivot::reflect(engine::Reflector<WeaponPivot>& r) {
    r.field("animOffsetTarg", &WeaponPivot::animOffsetTarg)
        .method("PlayJumpAnim", &WeaponPivot::PlayJumpAnim)
        .method("PlayLandAnim", &WeaponPivot::PlayLandAnim);
}

void WeaponPivot::start() {
    PivotAnimatorComponent = gameObject().getComponent<engine::Animator>();
    if (FPSPlayer* p = FPSPlayer::Instance.get()) FPSWalkerComponent = p->FPSWalkerComponent;
}

void WeaponPivot::PlayJumpAnim() {
    if (FPSWalkerComponent && FPSWalkerComponent->jumpingAnims && PivotAnimatorComponent)
        PivotAnimatorComponent->setTrigger("WeaponJump");
}

void WeaponPivot::PlayLandAnim() {
    if (FPSWalkerComponent && FPSWalkerComponent->jumpingAnims && PivotAnimatorComponent)
        PivotAnimatorComponent->setTrigger("WeaponLand");
}

}  // namespace game

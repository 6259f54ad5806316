/*
 * Registers the four bob vectors and the step event by name for the animation clips, and passes a
 * step on to the player's Footsteps.
 */
#include "combat/CamAndWeapAnims.h"

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/Footsteps.h"

namespace game {

void CamAndWeapAnims::reflect(engine::Reflector<CamAndWeapAnims>& r) {
    using C = CamAndWeapAnims;
    r.field("camPosAnim", &C::camPosAnim)
        .field("camAngleAnim", &C::camAngleAnim)
        .field("weapPosAnim", &C::weapPosAnim)
        .field("weapAngleAnim", &C::weapAngleAnim)
        .method(method::kFootstepSfx, &C::FootstepSfx);
}

void CamAndWeapAnims::FootstepSfx() {
    // With no player or no Footsteps the step is dropped.
    if (FPSPlayer* p = FPSPlayer::Instance.get())
        if (Footsteps* f = p->gameObject().getComponent<Footsteps>()) f->FootstepSfx();
}

}  // namespace game

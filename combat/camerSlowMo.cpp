/*
 * Keeps a camera turned toward the live bullet's model in update while that bullet's
 * UnChildBulletCamera is set. The other steps run when reflected methods are called by name: one
 * detaches the camera, one enables its SmoothFollow, one sets the follow offsets. That last one
 * also schedules the return of the touch controls.
 */
#include "combat/camerSlowMo.h"

#include "combat/SmoothFollow.h"
#include "combat/bulletRotation.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

engine::ClassWide<engine::Ref<engine::GameObject>> camerSlowMo::cam;

void camerSlowMo::reflect(engine::Reflector<camerSlowMo>& r) {
    using C = camerSlowMo;
    r.method("unparent", &C::unparent)
        .method("unparent1", &C::unparent1)
        .method("delay", &C::delay)
        .method("uni", &C::uni)
        .method("smoothdelay", &C::smoothdelay)
        .method("camerashakedelay1", &C::camerashakedelay1)
        .method(kCanvasEnable, &C::CanvasEnable);
}

void camerSlowMo::update() {
    const bulletRotation* live = bulletRotation::insctance.get();
    if (!live || !live->UnChildBulletCamera) return;
    // The spinning model: child 0 of the bullet, its parent's parent.
    engine::GameObject* seat = gameObject().parent();
    // Once uni has cleared the parent, this chain ends in null and the camera is no longer turned.
    engine::GameObject* bullet = seat ? seat->parent() : nullptr;
    engine::GameObject* model = bullet ? bullet->child(0) : nullptr;
    if (model) transform().lookAt(model->transform());
}

void camerSlowMo::uni() {
    gameObject().setParent(nullptr);
}

void camerSlowMo::smoothdelay() {
    if (auto* follow = getComponent<SmoothFollow>()) follow->setEnabled(true);
}

void camerSlowMo::camerashakedelay1() {
    // Both values are class-wide, so they can be set before or after smoothdelay enables the
    // component.
    SmoothFollow::distance = kShakeDistance;
    SmoothFollow::height = kShakeHeight;
    invoke(kCanvasEnable, kCanvasDelay);
}

void camerSlowMo::CanvasEnable() {
    engine::GameObject* rig = touchControls.get();
    engine::GameObject* first = rig ? rig->child(0) : nullptr;
    engine::GameObject* inner = first ? first->child(0) : nullptr;
    auto* group = inner ? inner->getComponent<engine::CanvasGroup>() : nullptr;
    if (!group) {
        // Warns once per component but returns on each failed call, so a rig assigned later still
        // works.
        if (!warned_)
            log().warning(
                "camerSlowMo '{0}': no canvas group at child 0 of child 0 of the "
                "touch controls; they stay as they are",
                gameObject().name());
        warned_ = true;
        return;
    }
    group->alpha = 1;
}

}  // namespace game

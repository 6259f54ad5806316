/*
 * Turns a HUD arrow towards whatever hit the player last. PointArrow shows the arrow, stores the
 * target and schedules a hiding by name; update then aims it anew each frame, so it follows as the
 * player or the shooter moves.
 */
#include "combat/PainDirectionIndicator.h"

#include <cmath>

#include "combat/CombatNames.h"
#include "engine/core/Log.h"
#include "engine/core/math/Mathf.h"

namespace game {

engine::ClassWide<engine::Ref<PainDirectionIndicator>> PainDirectionIndicator::Instance;

void PainDirectionIndicator::reflect(engine::Reflector<PainDirectionIndicator>& r) {
    using P = PainDirectionIndicator;
    r.method("PointArrow", &P::PointArrow)
        .method("DeactiveArrow", &P::DeactiveArrow)
        .method("CancelInvokeArrow", &P::CancelInvokeArrow)
        .method(method::kDeactiveArrow, &P::deactiveArrow);
}

void PainDirectionIndicator::PointArrow(engine::GameObject* obj) {
    if (!arrow) {
        log().warning("PainDirectionIndicator: no arrow to point");
    } else {
        arrow->setActive(true);
    }
    Target = obj;
    DeactiveArrow();
}

void PainDirectionIndicator::DeactiveArrow() {
    invoke(method::kDeactiveArrow, kShowTime);
}

void PainDirectionIndicator::CancelInvokeArrow() {
    cancelInvoke(method::kDeactiveArrow);
}

void PainDirectionIndicator::deactiveArrow() {
    if (arrow) arrow->setActive(false);
}

void PainDirectionIndicator::update() {
    if (!Target || !arrow || !Player) return;
    const engine::Vec3 local =
        Player->transform().inverseTransformPoint(Target->transform().position());
    // 0 is straight ahead and right is positive: a shooter 10 units to the left has local (-10, 0,
    // 0), so the angle is -90 and the arrow's z turn 90.
    const float angle = std::atan2(local.x, local.z) * engine::mathf::kRad2Deg;
    arrow->transform().setLocalEulerAngles({0, 180, angle + 180});
}

}  // namespace game

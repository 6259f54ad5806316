/*
 * Each HealingProcess() call adds one frame's share to the HUD bar and, once that is full, heals
 * the hostage and closes the spot for good. The progress lives in the bar's image, not here, so
 * whatever else changes that image changes the healing too.
 */
#include "enemies/Healing.h"

#include <algorithm>
#include <cmath>

#include "enemies/InjuredHostage.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "missions/ButtonController.h"

namespace game {

void Healing::HealingProcess() {
    if (Healed) return;
    ButtonController* hud = ButtonController::Instance.get();
    engine::GameObject* barObj = hud ? hud->PlantingBombBar.get() : nullptr;
    engine::Image* bar = barObj ? barObj->getComponent<engine::Image>() : nullptr;
    if (!bar) return;
    barObj->setActive(true);
    // At 0.25 per second an empty bar takes 4 s of calls; the cap keeps the last step from passing
    // 1.
    bar->fillAmount = std::min(1.f, bar->fillAmount + rate() * time().deltaTime());
    if (bar->fillAmount < 1) return;
    heal();
    bar->fillAmount = 0;
    barObj->setActive(false);
    Healed = true;
    if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(false);
}

void Healing::heal() {
    engine::GameObject* mark = gameObject().child(0);
    if (mark) mark->setActive(false);
    // The hostage lies beside the spot: the first child of the spot's parent.
    engine::GameObject* parent = gameObject().parent();
    engine::GameObject* lying = parent ? parent->child(0) : nullptr;
    InjuredHostage* hostage = lying ? lying->getComponent<InjuredHostage>() : nullptr;
    if (hostage) hostage->Healed();
    if ((!mark || !hostage) && !layoutLogged_) {
        log().warning("Healing: {0} lacks its marker or its hostage", gameObject().name());
        layoutLogged_ = true;
    }
}

float Healing::rate() {
    // NaN must not reach the bar: std::min(1.f, NaN) returns 1, which would heal at once. A rate
    // of 0 leaves the bar as it is.
    if (std::isfinite(speed)) return speed;
    if (!nanLogged_) log().warning("Healing: {0} speed is not a number", gameObject().name());
    nanLogged_ = true;
    return 0;
}

}  // namespace game

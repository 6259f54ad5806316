/*
 * Progress is kept in the HUD's shared bar, not in the site, so the call that fills it also
 * empties and hides it for another site.
 */
#include "missions/bombPlanting.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "missions/ButtonController.h"

namespace game {

void bombPlanting::PlantBombProcess() {
    if (bombIsPlanted) return;
    ButtonController* hud = ButtonController::Instance.get();
    if (!hud) return;
    if (hud->BombBeemObj) hud->BombBeemObj->setActive(false);
    engine::GameObject* barObj = hud->PlantingBombBar.get();
    engine::Image* bar = barObj ? barObj->getComponent<engine::Image>() : nullptr;
    if (!bar) return;
    barObj->setActive(true);
    const float rate = speed > 0 ? speed : 0;  // NaN or negative: no progress
    // With speed 0.25 and a 0.1 s frame the bar gains 0.025, about 4 s from empty; the cap at 1
    // keeps a long frame from overfilling it.
    bar->fillAmount = std::min(1.f, bar->fillAmount + rate * time().deltaTime());
    if (bar->fillAmount < 1) return;
    if (DeactiveOtherSideBomb) engine().destroy(*DeactiveOtherSideBomb);
    if (engine::GameObject* off = gameObject().child(kOffChild)) off->setActive(false);
    if (engine::GameObject* on = gameObject().child(kOnChild)) on->setActive(true);
    hud->BombBeemObj.reset();
    bar->fillAmount = 0;
    barObj->setActive(false);
    bombIsPlanted = true;
    engine().destroy(*this);
}

}  // namespace game

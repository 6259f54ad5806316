#include "missions/bombPlanting.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "missions/ButtonController.h"

namespace game {

void bombPlanting::PlantBombProcess() {
    if (planted) return;
    ButtonController* hud = ButtonController::Instance.get();
    if (!hud) return;
    if (hud->BombBeemObj) hud->BombBeemObj->setActive(false);
    engine::GameObject* barObj = hud->PlantingBombBar.get();
    engine::Image* bar = barObj ? barObj->getComponent<engine::Image>() : nullptr;
    if (!bar) return;
    barObj->setActive(true);
    bar->fillAmount = std::min(1.f, bar->fillAmount + speed * time().deltaTime());
    if (bar->fillAmount < 1) return;
    if (OtherSideBomb) engine().destroy(*OtherSideBomb);
    if (engine::GameObject* off = gameObject().child(kOffChild)) off->setActive(false);
    if (engine::GameObject* on = gameObject().child(kOnChild)) on->setActive(true);
    hud->BombBeemObj.reset();
    bar->fillAmount = 0;
    barObj->setActive(false);
    planted = true;
    engine().destroy(*this);
}

}  // namespace game

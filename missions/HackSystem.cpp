#include "missions/HackSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "missions/ButtonController.h"

namespace game {

void HackSystem::Hacking() {
    if (hacked) return;
    ButtonController* hud = ButtonController::Instance.get();
    engine::GameObject* barObj = hud ? hud->PlantingBombBar.get() : nullptr;
    engine::Image* bar = barObj ? barObj->getComponent<engine::Image>() : nullptr;
    if (!bar) return;  // no HUD bar in this scene: nothing shows the work, nothing is done
    barObj->setActive(true);
    bar->fillAmount = std::min(1.f, bar->fillAmount + speed * time().deltaTime());
    if (bar->fillAmount < 1) return;
    if (SystemOff) SystemOff->setActive(false);
    bar->fillAmount = 0;
    barObj->setActive(false);
    hacked = true;
    // The objective marker and the mission's next point come with the objectives.
    gameObject().setTag(std::string(engine::GameObject::kUntagged));
}

}  // namespace game

#include "enemies/Healing.h"

#include <algorithm>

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
    bar->fillAmount = std::min(1.f, bar->fillAmount + speed * time().deltaTime());
    if (bar->fillAmount < 1) return;
    if (engine::GameObject* mark = gameObject().child(0)) mark->setActive(false);
    // The hostage lying beside the spot stands up (its component comes with the hostages).
    if (engine::GameObject* parent = gameObject().parent())
        if (engine::GameObject* hostage = parent->child(0))
            hostage->sendMessage("Healed", {}, engine::Receiver::Optional);
    bar->fillAmount = 0;
    barObj->setActive(false);
    Healed = true;
    if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(false);
}

}  // namespace game

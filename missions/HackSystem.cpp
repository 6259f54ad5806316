/*
 * Turns frames of the player's attention into progress on a HUD bar and, once the bar is full,
 * moves the mission on. Progress lives in the bar's fill, not in the device, so Hacking() must be
 * called on each frame of work and whatever empties the bar restarts the hack. The finishing call
 * schedules Disable_Obj_Panel(), which later removes the component. LevelComplete() stands apart
 * from this path and ends the mission directly.
 */
#include "missions/HackSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "missions/ButtonController.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"
#include "missions/ObjectiveMarkers.h"
#include "missions/PointCollision.h"

namespace game {

// The delayed call in Hacking() names its target by one of these constants, so the two must stay
// in step.
void HackSystem::reflect(engine::Reflector<HackSystem>& r) {
    r.method("Hacking", &HackSystem::Hacking)
        .method(method::kDisableObjPanel, &HackSystem::Disable_Obj_Panel)
        .method(method::kLevelComplete, &HackSystem::LevelComplete);
}

void HackSystem::Hacking() {
    if (SystemHacked) return;
    ButtonController* hud = ButtonController::Instance.get();
    engine::GameObject* barObj = hud ? hud->PlantingBombBar.get() : nullptr;
    engine::Image* bar = barObj ? barObj->getComponent<engine::Image>() : nullptr;
    if (!bar) return;  // no HUD bar in this scene: nothing shows the work, nothing is done
    barObj->setActive(true);
    const float rate = speed > 0 ? speed : 0;  // NaN or negative: no progress
    // At the default speed of 0.25 a frame of 0.02 s adds 0.005, and a full hack takes 4 s.
    bar->fillAmount = std::min(1.f, bar->fillAmount + rate * time().deltaTime());
    if (bar->fillAmount < 1) return;
    if (SystemOff) SystemOff->setActive(false);
    bar->fillAmount = 0;
    barObj->setActive(false);
    SystemHacked = true;  // one hack: a second call in this frame must not step the chain again
    if (engine::GameObject* entry = Objective_Which_Is_Completed.get()) {
        if (engine::GameObject* p = objectivePanelOf(entry)) p->setActive(true);
        if (engine::GameObject* next = entry->child(kNextStep)) next->setActive(true);
    } else {
        log().warning("{0}: no objective panel entry to show", gameObject().name());
    }
    if (PointCollision* point = PointCollision::Instance.get()) {
        point->MainFunctionality(&gameObject());
        point->NextObjAfterTimeBomb();
    } else {
        log().warning("{0}: no waypoint chain to advance", gameObject().name());
    }
    invoke(method::kDisableObjPanel, kPanelTime);
    gameObject().setTag(std::string(engine::GameObject::kUntagged));
}

void HackSystem::Disable_Obj_Panel() {
    if (engine::GameObject* p = objectivePanelOf(Objective_Which_Is_Completed.get()))
        p->setActive(false);
    // Removes this component only; the device's object stays in the scene.
    engine().destroy(*this);
}

void HackSystem::LevelComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
    // The complete panel still arrives, as the handler's delays run on the unscaled clock.
    timeControl().setTimeScale(0);
}

}  // namespace game

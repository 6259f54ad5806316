/*
 * Swaps a model for its wreck: DestroyModel() plays one of two sounds, shows the objective as
 * done, reveals the wreck and the fire, and deactivates its own object last. Hiding the objective
 * panel is left to a delayed call by name. LevelComplete() is a separate entry that reports
 * completion to the end handler and stops game time.
 */
#include "missions/ModelDestroy.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/math/Random.h"
#include "engine/ui/Slider.h"
#include "missions/ButtonController.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"
#include "missions/ObjectiveMarkers.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

// The delayed call in DestroyModel() finds its target by name, so the constant registered here
// must be the one passed to invoke().
void ModelDestroy::reflect(engine::Reflector<ModelDestroy>& r) {
    r.method("DestroyModel", &ModelDestroy::DestroyModel)
        .method(method::kDisableObjPanel, &ModelDestroy::Disable_Obj_Panel)
        .method(method::kLevelComplete, &ModelDestroy::LevelComplete);
}

// A missing HUD, health bar or slider counts as not alive, so DestroyModel() then shows no
// objective.
bool ModelDestroy::playerAlive() const {
    const ButtonController* hud = ButtonController::Instance.get();
    const engine::GameObject* bar = hud ? hud->HealthbarObj.get() : nullptr;
    const auto* slider = bar ? bar->getComponent<engine::Slider>() : nullptr;
    return slider && slider->value() > 0;
}

void ModelDestroy::DestroyModel() {
    if (SoundEffectsHelper* fx = SoundEffectsHelper::Instance.get()) {
        if (random().range(0, 2) == 0)
            fx->Destroy1Effect();
        else
            fx->Destroy2Effect();
    }
    if (playerAlive() && !Tanker) {
        if (!showObjectiveDone(Objective_Which_Is_Completed.get(), kCompleted))
            log().warning("{0}: no objective panel entry to show", gameObject().name());
        invoke(method::kDisableObjPanel, kPanelTime);
    }
    // Detached first, in its world pose: as a child it would vanish when this object is
    // deactivated below.
    if (engine::GameObject* wreck = DestroyBody.get()) {
        wreck->setParent(nullptr, true);
        wreck->setActive(true);
    }
    if (Fire) Fire->setActive(true);
    gameObject().setActive(false);
}

void ModelDestroy::Disable_Obj_Panel() {
    log().info("DEACTIVE PANEL");
    if (engine::GameObject* p = objectivePanelOf(Objective_Which_Is_Completed.get()))
        p->setActive(false);
}

void ModelDestroy::LevelComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
    // Runs even without a handler, so time stops either way.
    timeControl().setTimeScale(0);
}

}  // namespace game

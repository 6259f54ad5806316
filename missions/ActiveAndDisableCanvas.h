// The snow-or-hill switch of an environment scene: shows the snow or the hill variant that
// the menu's buttons stored, once, then forgets the choice.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class ActiveAndDisableCanvas : public engine::Behaviour<ActiveAndDisableCanvas> {
public:
    engine::Ref<engine::GameObject> CanvasObj, SnowObj, HillObj;

    void start() override;

private:
    /// Hides the canvas, shows `shown` and its hierarchy's root, hides `hidden`.
    void show(engine::GameObject* shown, engine::GameObject* hidden);
};

}  // namespace game

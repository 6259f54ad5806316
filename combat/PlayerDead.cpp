/*
 * Polls the Dead flag each frame and runs the death through the steps that PlayerDead1 shares. The
 * flag stays raised afterwards, so died_ is what keeps the death from repeating, also when Died is
 * called by name.
 */
#include "combat/PlayerDead.h"

#include "combat/CombatNames.h"
#include "combat/PlayerDead1.h"
#include "enemies/CharacterStats.h"
#include "engine/core/Engine.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {

void PlayerDead::reflect(engine::Reflector<PlayerDead>& r) {
    r.field("Dead", &PlayerDead::Dead)
        .method("Died", &PlayerDead::Died)
        .method(method::kGameOver, &PlayerDead::GameOver);
}

void PlayerDead::update() {
    if (Dead && !died_) Died();
}

void PlayerDead::Died() {
    if (died_) return;
    died_ = true;
    PlayerDead1::DeathSteps(gameObject(), ControlPanel.get(), AnimationControl.get(),
                            IfCarMachineGunner.get());
    if (CharacterStats* stats = getComponent<CharacterStats>()) engine().destroy(*stats);
    // The delayed call finds GameOver by the name registered in reflect.
    invoke(method::kGameOver, kGameOverDelay);
}

void PlayerDead::GameOver() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameOverFunc();
}

}  // namespace game

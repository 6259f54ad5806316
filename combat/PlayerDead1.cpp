/*
 * Carries out the death of a rig and, after a delay, reports the level as lost. Died latches on
 * died_, runs DeathSteps and schedules GameOver; PlayerDead calls the same static steps with its
 * own references, so a change there alters both deaths.
 */
#include "combat/PlayerDead1.h"

#include <string>

#include "combat/CombatNames.h"
#include "combat/IKControlS.h"
#include "engine/anim/Animator.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

engine::ClassWide<engine::Ref<PlayerDead1>> PlayerDead1::Instance;

void PlayerDead1::reflect(engine::Reflector<PlayerDead1>& r) {
    r.method("Died", &PlayerDead1::Died).method(method::kGameOver, &PlayerDead1::GameOver);
}

void PlayerDead1::DeathSteps(engine::GameObject& rig, engine::GameObject* controlPanel,
                             engine::GameObject* animationControl, engine::GameObject* gunner) {
    // Each of the three objects may be null, and a missing component is passed over, so a rig
    // without a gunner or panel still dies.
    if (controlPanel) controlPanel->setActive(false);
    if (SoundEffectsHelper* sfx = SoundEffectsHelper::Instance.get()) sfx->PlayerDieSoundEffect();
    if (animationControl)
        if (auto* animator = animationControl->getComponent<engine::Animator>())
            animator->setBool(anim::kDie, true);
    if (gunner) {
        if (IKControlS* ik = gunner->getComponent<IKControlS>()) ik->ikActive = false;
        if (auto* animator = gunner->getComponent<engine::Animator>()) animator->play(anim::kDeath);
    }
    rig.setTag(std::string(tag::kUntagged));
    rig.setLayer(0);
}

void PlayerDead1::Died() {
    // Every further hit on the wreck calls again; the level is lost once.
    if (died_) return;
    // Latched before the steps run, so a call to Died from within them returns at once.
    died_ = true;
    DeathSteps(gameObject(), ControlPanel.get(), AnimationControl.get(), IfCarMachineGunner.get());
    invoke(method::kGameOver, kGameOverDelay);
}

void PlayerDead1::GameOver() {
    // A scene without the handler loses no level; the death itself has already been shown.
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameOverFunc();
}

}  // namespace game

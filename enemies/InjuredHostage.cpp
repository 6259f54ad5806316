/*
 * Turns one heal into a timed chain that ends the mission. Healed plays the lying clip backwards
 * and schedules MoveForword, which sets the group's animator going, shows the objective panel and
 * schedules Disable_Obj_Panel; that hides the panel and completes the level. The healed_ flag lets
 * Healed start the chain once, with the panel due 4.1 s after the heal and the end 2 s later, at
 * 6.1 s.
 */
#include "enemies/InjuredHostage.h"

#include "enemies/CompanionNames.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {

void InjuredHostage::reflect(engine::Reflector<InjuredHostage>& r) {
    using H = InjuredHostage;
    // The invoke calls below pass these same name constants, so a renamed method must keep its
    // constant here and there in step.
    r.method(kHealedName, &H::Healed)
        .method(kMoveForwordName, &H::MoveForword)
        .method(kDisable_Obj_PanelName, &H::Disable_Obj_Panel)
        .method("LevelComplete", &H::LevelComplete);
}

void InjuredHostage::start() {
    if (!anim) anim = gameObject().getComponentInChildren<engine::Animation>(true);
    if (engine::Animation* a = anim.get()) a->play();  // the lying clip
}

void InjuredHostage::update() {
    // A developer's shortcut: only a debug build heals from the keyboard.
    if (engine().device().isDebugBuild() && input().keyDown(companion::kHealKey)) Healed();
}

void InjuredHostage::Healed() {
    if (healed_) return;
    healed_ = true;
    transform().setLocalPosition(kStandPosition);
    if (engine::Animation* a = anim.get())
        if (engine::AnimationState* lying = a->state(companion::kLyingDown)) {
            lying->speed = -1;  // back from lying to standing
            // At speed -1 the time runs down, so the clip has to start from its end; from 0 there
            // would be nothing left to play.
            lying->time = lying->length();
            a->play(companion::kLyingDown);
        }
    // Stands outside the clip check, so the mission still moves on when the animation or its state
    // is absent.
    invoke(kMoveForwordName, kMoveDelay);
}

engine::GameObject* InjuredHostage::panel() const {
    // Climbs two levels from the entry and gives null if either link is absent, so callers test
    // the result.
    engine::GameObject* entry = Objective_Which_Is_Completed.get();
    engine::GameObject* parent = entry ? entry->parent() : nullptr;
    return parent ? parent->parent() : nullptr;
}

void InjuredHostage::MoveForword() {
    if (engine::GameObject* group = gameObject().parent()) {
        if (auto* walk = group->getComponent<engine::Animator>()) walk->setEnabled(true);
    }
    engine::GameObject* entry = Objective_Which_Is_Completed.get();
    if (engine::GameObject* p = panel()) p->setActive(true);
    if (engine::GameObject* tick = entry ? entry->child(0) : nullptr) tick->setActive(true);
    if (!entry) log().warning("InjuredHostage: {0} has no objective entry", gameObject().name());
    invoke(kDisable_Obj_PanelName, kPanelTime);
}

void InjuredHostage::Disable_Obj_Panel() {
    if (engine::GameObject* p = panel()) p->setActive(false);
    LevelComplete();
}

void InjuredHostage::LevelComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
    engine().time().setTimeScale(0);
}

}  // namespace game

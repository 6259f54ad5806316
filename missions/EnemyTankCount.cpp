/*
 * Keeps a tank count in class-wide storage and turns it into a read-out and a delayed win. Whoever
 * lowers TankCount must then call UpdateTankCount, as the change alone neither redraws the text
 * nor ends the level.
 */
#include "missions/EnemyTankCount.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<int> EnemyTankCount::TankCount{0};
engine::ClassWide<engine::Ref<EnemyTankCount>> EnemyTankCount::Instance;

void EnemyTankCount::reflect(engine::Reflector<EnemyTankCount>& r) {
    using T = EnemyTankCount;
    r.method(method::kGameComplete, &T::GameComplete)
        .method("AllTankDestroyed", &T::AllTankDestroyed)
        .method("UpdateTankCount", &T::UpdateTankCount);
}

void EnemyTankCount::start() {
    Instance = this;
    // Overwrites whatever the class-wide count held before; HowManyTank keeps the full number for
    // the right side of the read-out.
    TankCount = int(gameObject().childCount());
    HowManyTank = TankCount;
    UpdateTankCount();
}

void EnemyTankCount::UpdateTankCount() {
    engine::Text* text = TextObj ? TextObj->getComponent<engine::Text>() : nullptr;
    if (text) {
        text->text = " " + std::to_string(int(TankCount)) + " / " + std::to_string(HowManyTank);
    } else if (!textLogged_) {
        log().warning("{0}: no text object for the tanks left; not shown", gameObject().name());
        textLogged_ = true;
    }
    // Also reached from start(), so a counter without children completes after the delay. Further
    // calls at zero schedule again, and the end handler ignores the repeats.
    if (TankCount <= 0) invoke(method::kGameComplete, kCompleteDelay);
}

void EnemyTankCount::GameComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
}

void EnemyTankCount::AllTankDestroyed() {
    GameComplete();
}

}  // namespace game

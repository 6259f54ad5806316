#include "missions/EnemyTankCount.h"

#include <string>

#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<engine::Ref<EnemyTankCount>> EnemyTankCount::Instance;
engine::ClassWide<int> EnemyTankCount::TankCount{0};

void EnemyTankCount::reflect(engine::Reflector<EnemyTankCount>& r) {
    r.method(method::kLevelComplete, &EnemyTankCount::LevelComplete)
        .field("HowManyTank", &EnemyTankCount::HowManyTank);
}

void EnemyTankCount::UpdateTankCount() {
    if (engine::Text* text = TankText.get())
        text->text = " " + std::to_string(int(TankCount)) + " / " + std::to_string(HowManyTank);
    if (TankCount <= 0) invoke(method::kLevelComplete, kCompleteDelay);
}

void EnemyTankCount::LevelComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
}

}  // namespace game

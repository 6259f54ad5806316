#include "missions/ScorePoints.h"

namespace game {

engine::ClassWide<engine::Ref<ScorePoints>> ScorePoints::Instance;

}  // namespace game

#include "missions/ScorePoints.h"

namespace game {

engine::Ref<ScorePoints> ScorePoints::Instance;

}  // namespace game

/*
 * Raises the points popup on the frame the Y key goes down, provided a score instance exists.
 */
#include "missions/ScoreSpawning.h"

#include "engine/core/Input.h"
#include "missions/ScorePoints.h"

namespace game {

engine::ClassWide<engine::Ref<ScoreSpawning>> ScoreSpawning::Instance;

void ScoreSpawning::update() {
    if (!input().keyDown(kKey)) return;
    if (ScorePoints* score = ScorePoints::Instance.get()) score->TextSpawningCoroutineStart();
}

}  // namespace game

/*
 * Init looks up the EnemyAI on its own game object.
 */
#include "enemies/PointsOfInterestBehavior.h"

#include "enemies/EnemyAI.h"

namespace game {

void PointsOfInterestBehavior::Init() {
    enAI_main = getComponent<EnemyAI>();
}

}  // namespace game

#include "enemies/AlliesBehavior.h"

namespace game {

void AlliesBehavior::AlertEveryoneInsideRangeTowardsPlayer(float /*range*/,
                                                           CharacterStats* /*player*/) {
    // The alert runs only under a kill-all mission controller that does not forbid it; this
    // build has no such controller, so no soldier is alerted.
}

}  // namespace game

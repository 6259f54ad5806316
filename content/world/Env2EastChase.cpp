#include "content/world/Env2EastMissions.h"

namespace content::world::env2east {

void buildChaseMission(World&) {}

}  // namespace content::world::env2east

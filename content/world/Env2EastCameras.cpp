#include "content/world/Env2EastMissions.h"

namespace content::world::env2east {

void buildCameraMission(World&) {}

}  // namespace content::world::env2east

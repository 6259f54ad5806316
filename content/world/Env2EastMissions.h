// The mission roots of Env-2's east, one builder each, on the frame's World.
#pragma once

namespace content::world {
struct World;
}

namespace content::world::env2east {

void buildGunPostMission(World& w, int level);  ///< 5 and 19: the mounted gun
void buildCameraMission(World& w);              ///< 8: the surveillance cameras
void buildChaseMission(World& w);               ///< 13: the jeep chase

}  // namespace content::world::env2east

#include "content/world/Env1Missions.h"

#include "content/world/Env1Layout.h"

namespace content::world::env1 {

void placeStarts(std::array<Place, 20>& starts) {
    starts[1] = {kTutorialStart, 0};
    starts[10] = {kVillageStart, 90};
    starts[13] = {kFarmStart, 90};
    starts[size_t(kHeliEntry)] = {kHeliPad, 0};
}

void buildMissions(World&) {}

}  // namespace content::world::env1

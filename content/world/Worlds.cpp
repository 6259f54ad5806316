/*
 * Registers the environment scenes by name, each with a builder that calls its definition function
 * anew, so no WorldDef is kept between loads.
 */
#include "content/world/Worlds.h"

#include <string>

#include "content/world/Env1.h"
#include "content/world/Env2.h"
#include "content/world/Env3.h"
#include "engine/core/Scene.h"

namespace content::world {

void registerWorlds(engine::SceneRegistry& registry) {
    for (WorldDef (*def)() : {env1Def, env2Def, env3Def}) {
        const std::string name(def().scene);
        registry.add(name, [def](engine::Scene& s) { buildMissionScene(s, def()); });
    }
}

}  // namespace content::world

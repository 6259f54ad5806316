// A spawn point for NPCs of the second kind: it clones its template while fewer than
// maxActiveNpcs of its NPCs live, spawnDelay apart, up to NpcsToSpawn unless unlimited.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class AIR;
class WaypointGroup;

class NPCSpawner : public engine::Behaviour<NPCSpawner> {
public:
    engine::Ref<engine::GameObject> NPCPrefab;
    float spawnDelay = 30;               ///< s between spawns
    float spawnTime = -1024;             ///< the last spawn; the first one is immediate
    std::vector<engine::Ref<AIR>> Npcs;  ///< alive from this spawner
    engine::Ref<WaypointGroup> waypointGroup;
    int firstWaypoint = 1;
    bool unlimitedSpawning = true, huntPlayer = false;
    int maxActiveNpcs = 3, NpcsToSpawn = 5, spawnedNpcAmt = 0;
    bool pauseSpawning = false;
    engine::Ref<engine::GameObject> NPCInstance;  ///< the last NPC made

    void start() override { spawnTime = -1024; }
    void update() override;

    /// Clones `prefab` here and sends it off; false without a template or its AI.
    bool Spawn(engine::GameObject* prefab);
    void UnregisterSpawnedNPC(const AIR* npc);
    /// NPCs of the list that still exist.
    int alive() const;

private:
    bool noTemplateLogged_ = false;
};

}  // namespace game

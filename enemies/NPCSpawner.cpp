/*
 * Clones NPCs at its own place under three limits: how many live at once, how many are made in
 * total, and the time between attempts. update decides when, and Spawn makes the clone, copies the
 * spawner's settings to it, starts its spawn routine and gives it a first destination. The list
 * counts live NPCs, whereas spawnedNpcAmt only grows, so deaths free a live slot but not the
 * total.
 */
#include "enemies/NPCSpawner.h"

#include <algorithm>

#include "enemies/AIR.h"
#include "enemies/WaypointGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

int NPCSpawner::alive() const {
    return int(std::count_if(Npcs.begin(), Npcs.end(), [](const auto& r) { return bool(r); }));
}

void NPCSpawner::update() {
    if (pauseSpawning || alive() >= maxActiveNpcs) return;
    if (!unlimitedSpawning && spawnedNpcAmt >= NpcsToSpawn) return;
    // From the initial -1024, a clock at 0 gives 1024 seconds elapsed, beyond the default delay of
    // 30.
    if (time().time() - spawnTime <= spawnDelay) return;
    Spawn(NPCPrefab.get());
}

bool NPCSpawner::Spawn(engine::GameObject* prefab) {
    if (!prefab) {
        if (!noTemplateLogged_)
            log().warning("NPCSpawner '{0}' has no NPC template", gameObject().name());
        noTemplateLogged_ = true;
        // A failed attempt also restarts the delay, so update does not retry on every frame.
        spawnTime = time().time();
        return false;
    }
    engine::GameObject& made =
        engine().instantiate(*prefab, transform().position(), transform().rotation());
    NPCInstance = &made;
    AIR* npc = made.getComponent<AIR>();
    spawnTime = time().time();
    ++spawnedNpcAmt;
    if (!npc) {
        log().warning("NPCSpawner '{0}': its template has no AIR", gameObject().name());
        return false;
    }
    Npcs.emplace_back(npc);
    // These settings go in before SpawnNPC is started, so the routine finds them in place.
    npc->NPCSpawnerComponent = this;
    npc->huntPlayer = huntPlayer;
    npc->spawned = true;
    npc->waypointGroup = waypointGroup;
    npc->firstWaypoint = firstWaypoint;
    npc->walkOnPatrol = false;
    npc->standWatch = false;
    // A template without `spawned` began a spawn routine of its own when it was enabled;
    // only the one started here runs.
    npc->stopAllRoutines();
    npc->startRoutine(npc->SpawnNPC());
    if (huntPlayer && npc->playerTransform) {
        npc->GoToPosition(npc->playerTransform->transform().position(), true);
    } else if (WaypointGroup* g = waypointGroup.get();
               g && firstWaypoint >= 1 && size_t(firstWaypoint) <= g->wayPoints.size() &&
               g->wayPoints[size_t(firstWaypoint - 1)]) {
        npc->GoToPosition(g->wayPoints[size_t(firstWaypoint - 1)]->transform().position(), true);
    }
    return true;
}

void NPCSpawner::UnregisterSpawnedNPC(const AIR* npc) {
    std::erase_if(Npcs, [npc](const engine::Ref<AIR>& r) { return r.get() == npc; });
}

}  // namespace game

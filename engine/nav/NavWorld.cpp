/*
 * Turns a scene into a loaded Detour mesh and moves a crowd of agents over it. A bake gathers
 * triangles and links, hashes them with the settings, and takes the mesh from memory, from disk or
 * from the baker, in that order. Loading replaces the mesh, query and crowd together, so agents
 * leave the old crowd first and are placed again afterwards. In each frame the agents' settings go
 * in, needless avoidance and shortcut work is switched off, the crowd steps, and the agents take
 * up the result.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavStatic.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/Collider.h"

namespace engine {

using namespace navdetail;

// Polygon ids are kept as uint32_t in paths and scratch lists; a Detour build with 64-bit ids
// would have them cut short.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "the module is written for 32-bit ids");

/// The Detour objects of the loaded mesh; the crowd and the query refer to the mesh, so they
/// go first.
struct NavWorld::Detour {
    NavMeshPtr mesh;
    NavQueryPtr query;
    CrowdPtr crowd;
    dtQueryFilter filter;

    ~Detour() {
        crowd.reset();
        query.reset();
        mesh.reset();
    }
};

namespace {

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

/// Detour's adaptive sampling patterns for the four avoidance qualities, low to high.
void setAvoidance(dtCrowd& crowd) {
    struct Pattern {
        unsigned char divs, rings, depth;
    };
    static constexpr Pattern kPatterns[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    // The copy of slot 0 carries over the fields not set here, so the crowd must be initialised
    // before this runs. Later passes copy the already changed slot 0, but the four changed fields
    // are set again on each pass.
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = kPatterns[i].divs;
        p.adaptiveRings = kPatterns[i].rings;
        p.adaptiveDepth = kPatterns[i].depth;
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

/// Active itself and every parent active (objects of a scene being built are not yet
/// active in the hierarchy).
bool activeForBake(const GameObject& g) {
    for (const GameObject* p = &g; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

/// The NavStatic marker that applies to `g`: its own, or the nearest parent's that
/// includes children. Null when none applies or the one that applies is disabled.
const NavStatic* staticFor(const GameObject& g) {
    // A parent's marker that excludes children is passed over and the search goes on upwards. A
    // disabled marker that applies ends the search instead, so it shields its subtree from an
    // enabled marker higher up.
    for (const GameObject* p = &g; p; p = p->parent()) {
        const NavStatic* ns = p->getComponent<NavStatic>();
        if (ns && (p == &g || ns->includeChildren)) return ns->enabled() ? ns : nullptr;
    }
    return nullptr;
}

/// The physics module's colliders on `g` that bodies collide with.
void physicsColliders(const GameObject& g, std::vector<Vec3>& verts, std::vector<int>& tris) {
    for (const Collider* c : g.getComponents<Collider>())
        if (c->enabled() && !c->isTrigger()) c->appendTriangles(verts, tris);
}

}  // namespace

NavWorld::NavWorld(Engine& engine, const NavBakeSettings& settings)
    : engine_(engine),
      settings_(settings),
      colliders_(physicsColliders),
      dt_(std::make_unique<Detour>()) {
    // The filter belongs to the world and not to a mesh, so area costs set before or between bakes
    // outlast a reload; load copies them into the new crowd.
    dt_->filter.setIncludeFlags(kPolyFlagWalk);
    dt_->filter.setExcludeFlags(0);
    dt_->filter.setAreaCost(int(NavArea::Walkable), 1.0f);
    dt_->filter.setAreaCost(int(NavArea::Jump), 2.0f);
    if (const char* folder = std::getenv("KESTREL_NAV_CACHE")) useBakeStore(folder);
}

// Affects later bakes only: the loaded mesh stays, and meshes held in memory are still looked up
// before the folder.
void NavWorld::useBakeStore(const std::filesystem::path& folder) {
    if (folder.empty())
        store_.reset();
    else
        store_.emplace(folder, KESTREL_NAV_BAKE_ID);
}

// Agents can outlive the world, so they are taken out of the crowd and lose their pointer to it
// here, while the Detour objects still exist.
NavWorld::~NavWorld() {
    for (NavMeshAgent* a : agents_) {
        a->leftCrowd();
        a->rt_.world = nullptr;
    }
}

// Null while no mesh is loaded, as are the query and the mesh: the three are set and dropped
// together. The filter exists throughout.
dtCrowd* NavWorld::crowd() const {
    return dt_->crowd.get();
}
dtNavMeshQuery* NavWorld::query() const {
    return dt_->query.get();
}
dtNavMesh* NavWorld::mesh() const {
    return dt_->mesh.get();
}
const dtQueryFilter& NavWorld::filter() const {
    return dt_->filter;
}

int NavWorld::agentCount() const {
    // The list also holds enabled agents that found no place on the mesh; those have a negative
    // index and are not counted.
    return int(std::count_if(agents_.begin(), agents_.end(),
                             [](const NavMeshAgent* a) { return a->rt_.index >= 0; }));
}

void NavWorld::setAreaCost(NavArea area, float cost) {
    if (area == NavArea::NotWalkable) return;
    // Detour estimates the remaining cost from straight-line distance, so a cost below 1 could
    // make the search settle for a path that is not the cheapest.
    if (!std::isfinite(cost) || cost < 1) {
        engine_.log().warning("navigation: area cost {0} refused (at least 1)", cost);
        return;
    }
    dt_->filter.setAreaCost(int(area), cost);
    // The crowd plans with its own copy of the filter; without this line agents would keep the old
    // cost until the next load while path queries used the new one.
    if (dt_->crowd) dt_->crowd->getEditableFilter(0)->setAreaCost(int(area), cost);
}

float NavWorld::areaCost(NavArea area) const {
    return dt_->filter.getAreaCost(int(area));
}

// ---------------------------------------------------------------- baking

void NavWorld::sceneBuilt(Scene& scene) {
    bake(scene);
}

void NavWorld::collect(Scene& scene, NavBakeInput& input) {
    // Refilled on every bake, even when the mesh then comes from the cache, because the link ids
    // stored in a mesh are indices into this list.
    links_.clear();
    std::vector<Vec3> verts;
    std::vector<int> tris;
    scene.forEachObject([&](GameObject& g) {
        if (!activeForBake(g)) return;
        if (colliders_) {
            if (const NavStatic* ns = staticFor(g)) {
                // The buffers are shared by all objects and the collider source appends, so
                // leftovers would be added again under the next object's area.
                verts.clear();
                tris.clear();
                colliders_(g, verts, tris);
                input.addTriangles(verts, tris, ns->area);
            }
        }
        for (const NavMeshSource* src : g.getComponents<NavMeshSource>()) {
            if (!src->enabled()) continue;
            // Source vertices are local and need the object's matrix; collider triangles arrive in
            // world space and are added without one.
            const Mat4 toWorld = g.transform().localToWorldMatrix();
            input.addTriangles(src->vertices, src->indices, src->area, &toWorld);
        }
        for (OffMeshLink* link : g.getComponents<OffMeshLink>()) {
            if (!link->enabled()) continue;
            if (!link->start || !link->end) {
                engine_.log().warning("navigation: off-mesh link on '{0}' lacks an end; left out",
                                      g.path());
                continue;
            }
            NavLinkInput in;
            in.start = link->start->transform().position();
            in.end = link->end->transform().position();
            // A zero, negative or non-finite radius becomes 1 m.
            in.radius = std::isfinite(link->radius) && link->radius > 0 ? link->radius : 1.0f;
            in.bidirectional = link->bidirectional;
            in.area = link->area;
            // Taken before the link is appended, so the id equals its index: the first link kept
            // gets 0, the next 1. Links left out above use up no id.
            in.userId = uint32_t(links_.size());
            links_.emplace_back(link);
            input.links.push_back(in);
        }
    });
}

void NavWorld::bake(Scene& scene) {
    const auto started = std::chrono::steady_clock::now();
    NavBakeInput input;
    collect(scene, input);
    uint64_t key = input.hash();
    // Mixes the settings into the key so that the same geometry under other settings is baked
    // anew. The shifted terms keep two equal hashes from cancelling to zero, as a plain XOR would.
    key ^= NavBaker::hash(settings_) + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2);

    std::shared_ptr<const NavMeshData> data;
    // A match in memory needs the scene name as well as the key; the disk store is asked by key
    // alone.
    for (CacheEntry& e : cache_)
        if (e.key == key && e.scene == scene.name()) {
            e.lastUse = ++useClock_;
            data = e.data;
        }
    // Tells a hit in memory from one on disk: both count as cached, but a mesh read from disk must
    // still be added to the memory cache below.
    const bool remembered = data != nullptr;
    if (!data && store_)
        if (std::optional<NavMeshData> kept = store_->load(key, engine_.log()))
            data = std::make_shared<const NavMeshData>(std::move(*kept));
    lastFromCache_ = data != nullptr;
    if (!data) {
        NavBakeTimings times;
        data = std::make_shared<const NavMeshData>(
            NavBaker::bake(input, settings_, engine_.log(), &times));
        timers_.bake = times;
        ++bakesRun_;
        if (store_) store_->save(key, *data, engine_.log());
    }
    if (!remembered) {
        // With 8 meshes held, the one with the lowest use stamp goes. A hit renews its stamp, so a
        // scene that keeps being reloaded stays.
        if (cache_.size() >= kMaxCachedBakes)
            cache_.erase(std::min_element(cache_.begin(), cache_.end(),
                                          [](auto& a, auto& b) { return a.lastUse < b.lastUse; }));
        cache_.push_back({scene.name(), key, data, ++useClock_});
    }
    // Runs on cache hits too, so even an unchanged scene gets a fresh crowd and its agents are
    // placed again.
    load(*data);
    if (data->empty() && input.triangleCount() + input.links.size() == 0)
        engine_.log().info("navigation: scene '{0}' has no walkable geometry; the mesh is empty",
                           scene.name());
    else if (data->empty())
        engine_.log().warning(
            "navigation: scene '{0}' has no walkable geometry (its {1} triangles are all steep, "
            "blocking or too small); the mesh is empty",
            scene.name(), input.triangleCount());
    else
        engine_.log().info("navigation: scene '{0}': {1} polygons in {2} tiles, {3:0.0} ms{4}",
                           scene.name(), polygonCount_, tileCount_, msSince(started),
                           lastFromCache_ ? " (cached)" : "");
}

void NavWorld::load(const NavMeshData& data) {
    // Must come before the crowd is reset: agents hold pointers to their entries inside it.
    for (NavMeshAgent* a : agents_)
        a->leftCrowd();
    dt_->crowd.reset();
    dt_->query.reset();
    dt_->mesh.reset();
    polygonCount_ = 0;
    tileCount_ = 0;
    hasLinks_ = false;
    // Raised for empty meshes as well, so polygon ids from an earlier mesh can be recognised as
    // stale. The first load gives 1, so the 0 of a cleared path matches no loaded mesh.
    ++meshId_;

    if (!data.empty()) {
        // Built in locals and moved into the members only once mesh, query and crowd are all
        // ready; after a failure the world has no mesh rather than half of one.
        NavMeshPtr nav(dtAllocNavMesh());
        dtNavMeshParams params{};
        toArr(data.origin, params.orig);
        params.tileWidth = data.tileWidth;
        params.tileHeight = data.tileWidth;
        params.maxTiles = data.maxTiles;
        params.maxPolys = data.maxPolysPerTile;
        if (!nav || dtStatusFailed(nav->init(&params))) {
            engine_.log().error("navigation: the mesh could not be set up");
            nav.reset();
        }
        for (size_t i = 0; nav && i < data.tiles.size(); ++i) {
            const std::vector<unsigned char>& tile = data.tiles[i];
            // Detour writes into tile data and, with DT_TILE_FREE_DATA, releases it with dtFree.
            // The bake may be shared with the cache, so each tile gets its own copy from dtAlloc.
            auto* copy = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
            // Out of memory ends the loop, but the tiles already added are kept and used.
            if (!copy) break;
            std::memcpy(copy, tile.data(), tile.size());
            if (dtStatusFailed(
                    nav->addTile(copy, int(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
                // The mesh owns the copy only after a successful addTile, so a refused one is
                // freed here.
                dtFree(copy);
                engine_.log().warning("navigation: a tile could not be added");
                continue;
            }
            ++tileCount_;
        }
        for (int i = 0; nav && i < nav->getMaxTiles(); ++i) {
            // The const overload of getTile is the public one. Unused slots have a null header,
            // hence the test before the link count is read.
            const dtMeshTile* tile = std::as_const(*nav).getTile(i);
            hasLinks_ = hasLinks_ || (tile->header && tile->header->offMeshConCount > 0);
        }
        NavQueryPtr query(dtAllocNavMeshQuery());
        CrowdPtr crowd(dtAllocCrowd());
        if (nav && query && crowd && dtStatusSucceed(query->init(nav.get(), kMaxQueryNodes)) &&
            crowd->init(kMaxAgents, kMaxAgentRadius, nav.get())) {
            setAvoidance(*crowd);
            *crowd->getEditableFilter(0) = dt_->filter;
            dt_->mesh = std::move(nav);
            dt_->query = std::move(query);
            dt_->crowd = std::move(crowd);
            polygonCount_ = data.polygonCount;
        } else {
            tileCount_ = 0;
            hasLinks_ = false;
            // A null mesh has already been reported above, so only a query or crowd failure is
            // logged here.
            if (nav) engine_.log().error("navigation: the query or crowd could not be set up");
        }
    }
    // Runs without a mesh too: each agent is then reported as off the mesh but stays listed, and
    // the next load tries it again.
    for (NavMeshAgent* a : agents_)
        place(*a);
}

// ---------------------------------------------------------------- agents

void NavWorld::attach(NavMeshAgent& agent) {
    // An agent is listed once however often it is attached, and it stays listed when placing
    // fails.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
    agent.rt_.world = this;
    place(agent);
}

void NavWorld::detach(NavMeshAgent& agent) {
    agent.leftCrowd();
    std::erase(agents_, &agent);
    agent.rt_.world = nullptr;
}

// Expects an agent that is not in the crowd, since addAgent takes a new slot on every call. On
// failure the agent is left out of the crowd and false is returned.
bool NavWorld::place(NavMeshAgent& agent) {
    const Vec3 p = agent.agentPosition();
    Vec3 onMesh;
    // The reference is 0 without a crowd, for a non-finite position, or with no mesh in reach. The
    // box extends 2 m up and down, so an agent 1.5 m above a floor is still set onto it.
    const dtPolyRef ref =
        dt_->crowd && finiteOrLog(p, "agent position") ? nearest(p, kOnMeshExtents, onMesh) : 0;
    if (!ref) {
        engine_.log().warning(
            "navigation: agent '{0}' at ({1:0.00}, {2:0.00}, {3:0.00}) is not on the navigation "
            "mesh",
            agent.gameObject().path(), p.x, p.y, p.z);
        return false;
    }
    dtCrowdAgentParams params{};
    agent.fillParams(params, agent.settingsSpeed());
    float pos[3];
    toArr(onMesh, pos);
    const int index = dt_->crowd->addAgent(pos, &params);
    // Negative when all 256 slots are taken.
    if (index < 0) {
        engine_.log().warning("navigation: the crowd is full ({0} agents); '{1}' left out",
                              kMaxAgents, agent.gameObject().path());
        return false;
    }
    agent.rt_.index = index;
    // Points into the crowd's own storage, so it is valid only until the crowd is reset.
    agent.rt_.agent = dt_->crowd->getEditableAgent(index);
    agent.writePose(0);
    return true;
}

void NavWorld::animate() {
    if (!dt_->crowd || agents_.empty()) return;
    const float dt = engine_.time().deltaTime();
    // Written as a negation so that NaN is turned away as well; the timers then keep the values of
    // the last frame that moved.
    if (!(dt > 0)) return;  // paused clock: nothing moves
    const auto t0 = std::chrono::steady_clock::now();
    // Settings must go in before the two skip steps, which switch off work for the coming update
    // only; written afterwards, they would switch it on again.
    for (NavMeshAgent* a : agents_)
        if (a->rt_.index >= 0) a->beforeCrowd(dt);
    const PlainSteering plain = skipEmptyAvoidance();
    timers_.unobstructedAgents = plain.unobstructed;
    timers_.restingAgents = plain.resting;
    timers_.idleAgents = plain.idle;
    timers_.samePolygonAgents = skipEmptyShortcuts();
    const auto t1 = std::chrono::steady_clock::now();
    dt_->crowd->update(dt, nullptr);
    const auto t2 = std::chrono::steady_clock::now();
    for (NavMeshAgent* a : agents_)
        if (a->rt_.index >= 0) a->afterCrowd(dt);
    timers_.crowdUpdateMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    // Adds the time before and after the crowd step, the skip steps included: 0.3 ms before and
    // 0.2 ms after give 0.5 ms.
    timers_.agentSyncMs = std::chrono::duration<double, std::milli>(t1 - t0).count() + msSince(t2);
}

OffMeshLink* NavWorld::linkOf(uint32_t userId) const {
    // An id beyond the links of the last bake gives null, so callers must test the result.
    return userId < links_.size() ? links_[userId].get() : nullptr;
}

void NavWorld::dump(Dump& dump) {
    nlohmann::json& j = dump.json()["navigation"];
    j["polygons"] = polygonCount_;
    j["tiles"] = tileCount_;
    j["agents"] = agentCount();
    // Time of the last real bake; loading a cached mesh leaves it unchanged.
    j["bakeMs"] = timers_.bake.totalMs;
    j["crowdUpdateMs"] = timers_.crowdUpdateMs;
    j["agentSyncMs"] = timers_.agentSyncMs;
}

}  // namespace engine

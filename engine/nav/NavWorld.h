// The navigation module: bakes the scene's navigation mesh when the scene is built (cached
// by scene name and input, and kept on disk where a folder is given), answers path and
// position queries, and steps the crowd of NavMeshAgents once per frame in the animate hook,
// on the scaled frame time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/core/math/Vec.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavBakeStore.h"
#include "engine/nav/NavBaker.h"
#include "engine/nav/NavMeshPath.h"

class dtCrowd;
struct dtCrowdAgent;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class Engine;
class NavMeshAgent;
class OffMeshLink;
/// The debug segment every module shares (engine/render/DebugLine.h); declared only, so
/// that this header goes with any module's definition of it.
struct DebugLine;

/// A point found on the mesh.
struct NavHit {
    Vec3 position;             ///< world space, on the mesh
    Vec3 normal = Vec3::up();  ///< the wall's normal for ray and edge hits; up for samples
    float distance = 0;        ///< m from the query point
};

/// Milliseconds of the last bake and of the last frame's crowd step.
struct NavTimers {
    NavBakeTimings bake;       ///< last real bake (a cache hit leaves it as it was)
    double crowdUpdateMs = 0;  ///< Detour's crowd step, last frame
    double agentSyncMs = 0;    ///< agents' settings in and poses out, last frame
    /// Avoiding agents that had nothing to avoid last frame (no agent and no wall in reach)
    /// and so steered straight at their desired velocity.
    int unobstructedAgents = 0;
    /// Avoiding agents held at rest on their path last frame (stopped or arrived), whose
    /// avoidance could only have given zero.
    int restingAgents = 0;
    /// Avoiding agents without a path and with a zero desired velocity last frame, whose
    /// avoidance too could only have given zero.
    int idleAgents = 0;
    /// Walking agents within their target's polygon last frame, whose shortcut test along
    /// the corridor could find nothing to cut and was left out.
    int samePolygonAgents = 0;
};

class NavWorld : public System {
public:
    static constexpr int kMaxAgents = 256;          ///< agents in the crowd at once
    static constexpr float kMaxAgentRadius = 2.0f;  ///< m; larger agent radii are clamped
    static constexpr size_t kMaxCachedBakes = 8;    ///< meshes kept for reloads
    static constexpr int kMaxQueryNodes = 4096;     ///< search nodes of one path query
    /// Polygons along one path; the crowd's corridors hold 256, one kept spare.
    static constexpr int kMaxPathPolys = 255;
    static constexpr int kMaxPathCorners = 256;  ///< corners of one path
    /// A point is on the mesh when the mesh is within this box around it (m, half sizes):
    /// agents are placed and path ends are taken within it.
    static constexpr Vec3 kOnMeshExtents{1.0f, 2.0f, 1.0f};
    /// A destination farther off goes to the nearest mesh point within this box (path status
    /// Partial); with no mesh in it the path is Invalid.
    static constexpr Vec3 kDestinationExtents{10.0f, 10.0f, 10.0f};
    static constexpr float kEdgeSearchRadius = 20.0f;  ///< m, default of findClosestEdge

    /// Appends the world-space triangles of the colliders on one object (not its children).
    /// By default: the physics module's enabled, non-trigger colliders of the object.
    using ColliderTriangles = std::function<void(
        const GameObject& object, std::vector<Vec3>& vertices, std::vector<int>& indices)>;

    explicit NavWorld(Engine& engine, const NavBakeSettings& settings = {});
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    void sceneBuilt(Scene& scene) override;
    void animate() override;
    void dump(Dump& dump) override;

    // ------------------------------------------------------------ baking
    const NavBakeSettings& settings() const { return settings_; }
    /// Used from the next bake on.
    void setSettings(const NavBakeSettings& settings) { settings_ = settings; }
    /// Replaces the default source of collider triangles; null: NavStatic adds nothing.
    void setColliderTriangles(ColliderTriangles source) { colliders_ = std::move(source); }
    /// Bakes `scene` now (or takes its mesh from the cache) and places every enabled agent
    /// on the new mesh, their paths cleared. Sources: NavMeshSource triangles, the colliders of
    /// NavStatic objects, OffMeshLinks; only objects active themselves with active parents count.
    void bake(Scene& scene);
    void clearCache() { cache_.clear(); }
    /// Keeps baked meshes in `folder` between runs and reads them back in place of a bake;
    /// empty: none kept. At start: $KESTREL_NAV_CACHE when set.
    void useBakeStore(const std::filesystem::path& folder);
    bool hasMesh() const { return polygonCount_ > 0; }
    int polygonCount() const { return polygonCount_; }
    int tileCount() const { return tileCount_; }
    int bakesRun() const { return bakesRun_; }  ///< real bakes, cache hits excluded
    bool lastBakeFromCache() const { return lastFromCache_; }
    const NavTimers& timers() const { return timers_; }

    // ------------------------------------------------------------ queries
    /// A path from the mesh point nearest `from` towards `to`. True when the path is
    /// Complete or Partial; `path` holds the result either way.
    bool calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;
    /// The mesh point nearest `point` within `maxDistance` m.
    std::optional<NavHit> samplePosition(const Vec3& point, float maxDistance) const;
    /// Walks the mesh surface from `from` towards `to` (in plan view); the hit where a mesh
    /// border stops it, none when `to` is reached. A start off the mesh is a hit at `from`.
    std::optional<NavHit> raycast(const Vec3& from, const Vec3& to) const;
    /// The nearest mesh border within `maxDistance` m of `point` (a point on the mesh).
    std::optional<NavHit> findClosestEdge(const Vec3& point,
                                          float maxDistance = kEdgeSearchRadius) const;
    /// Path cost per metre of an area (1 for Walkable, 2 for Jump by default) [>= 1].
    void setAreaCost(NavArea area, float cost);
    float areaCost(NavArea area) const;

    // ------------------------------------------------------------ agents and debug
    int agentCount() const;  ///< agents in the crowd
    /// Off by default; while off, debugLines adds nothing.
    void setDebugDraw(bool on) { debugDraw_ = on; }
    bool debugDraw() const { return debugDraw_; }
    /// Polygon borders (red), inner edges (blue) and links (yellow), lifted 5 cm.
    void debugLines(std::vector<DebugLine>& out) const;

private:
    friend class NavMeshAgent;
    struct Detour;
    struct CacheEntry {
        std::string scene;
        uint64_t key = 0;
        std::shared_ptr<const NavMeshData> data;
        uint64_t lastUse = 0;
    };

    void load(const NavMeshData& data);
    void collect(Scene& scene, NavBakeInput& input);
    void attach(NavMeshAgent& agent);
    void detach(NavMeshAgent& agent);
    bool place(NavMeshAgent& agent);
    struct PlainSteering {
        int unobstructed = 0;
        int resting = 0;
        int idle = 0;
    };
    /// Before the crowd step: avoidance off for the agents whose avoidance would meet no
    /// neighbour and no wall this step (Detour would only sample round their desired
    /// velocity), and for those held at rest or idle, whose avoidance gives zero.
    PlainSteering skipEmptyAvoidance();
    /// Before the crowd step: the corridor shortcut test off for the agents whose corridor
    /// is their target's polygon alone (the flag returns with their settings); how many.
    int skipEmptyShortcuts();
    /// Nearest polygon to `p` within the half extents; 0 when none.
    uint32_t nearest(const Vec3& p, const Vec3& extents, Vec3& onMesh) const;
    /// Plans from (`startRef`, `start`) towards `goal` into the scratch polygon list.
    NavPathStatus plan(uint32_t startRef, const Vec3& start, const Vec3& goal, int& count,
                       Vec3& end) const;
    /// The corners of a corridor into `out`.
    void straighten(const Vec3& start, const Vec3& end, const uint32_t* polys, int count,
                    std::vector<Vec3>& out) const;
    /// Length of the straightened corridor, m.
    float pathLength(const Vec3& start, const Vec3& end, const uint32_t* polys, int count) const;
    bool finiteOrLog(const Vec3& p, const char* what) const;
    OffMeshLink* linkOf(uint32_t userId) const;

    dtCrowd* crowd() const;
    dtNavMeshQuery* query() const;
    dtNavMesh* mesh() const;
    const dtQueryFilter& filter() const;
    uint64_t meshId() const { return meshId_; }

    Engine& engine_;
    NavBakeSettings settings_;
    ColliderTriangles colliders_;
    std::unique_ptr<Detour> dt_;
    std::vector<Ref<OffMeshLink>> links_;  ///< by link user id of the loaded mesh
    std::vector<NavMeshAgent*> agents_;    ///< enabled agents, on the mesh or not
    std::vector<CacheEntry> cache_;
    std::optional<NavBakeStore> store_;
    uint64_t useClock_ = 0;
    uint64_t meshId_ = 0;  ///< grows with every mesh loaded
    int polygonCount_ = 0;
    int tileCount_ = 0;
    int bakesRun_ = 0;
    bool lastFromCache_ = false;
    bool debugDraw_ = false;
    bool hasLinks_ = false;  ///< the loaded mesh holds off-mesh connections
    NavTimers timers_;
    mutable std::vector<uint32_t> scratchPolys_;
    mutable std::vector<float> scratchCorners_;
    mutable std::vector<Vec3> scratchPoints_;
    /// The crowd's agents by x for the neighbour search; open: avoiding, and no wall in reach.
    struct Reach {
        float x, z;
        float reach2;  ///< squared query range, m^2, a little over
        dtCrowdAgent* agent;
        bool open;
    };
    std::vector<Reach> reach_;
};

}  // namespace engine

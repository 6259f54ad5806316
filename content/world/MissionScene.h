// The frame every environment scene shares: the level director first, the six environment
// objects (this scene's built by its map, the others empty), the player rig "Control" with the
// dog, the sniper rig "Player" (the director's `ControlSniper`, off), their HUDs, the marker
// canvas, the score, the level end, the twenty start transforms and thirty positions on open
// ground, and the mission roots `Level_1` .. `Level_20`. A scene's missions fill their roots
// through `World`; the roots of other scenes' missions stay empty, those of 21 to 30 unassigned.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/dog/DogRig.h"
#include "content/env/Terrain.h"
#include "content/look/Daylight.h"
#include "content/missions/MissionBriefing.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/sniper/SniperHud.h"
#include "content/sniper/SniperRig.h"
#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class ButtonController;
class LackFixer;
class ScorePoints;
class TempGameManager;
}  // namespace game

namespace content::world {

/// A start transform or a position: a place on the ground and the way it faces.
struct Place {
    engine::Vec2 at;  ///< m, world x and z; the height comes from the terrain
    float yaw = 0;    ///< degrees about +y; 0 faces +z
};

struct World;

/// What one environment scene is built from.
struct WorldDef {
    std::string_view scene;   ///< "Env-1" ..
    int environment = 1;      ///< its environment field, `Env1` .. `Env3`
    look::Daylight daylight;  ///< the sun, fog and sky; the rigs' cameras clear to its sky
    /// Builds every walkable and blocking part under `env` (active) and returns the terrain
    /// whose heights the rest of the scene stands on.
    std::function<env::Terrain(engine::Scene&, engine::GameObject& env)> map;
    /// More walkable and blocking parts under `env`, on the map's terrain, in order (a
    /// mission area's posts, walls and cover): built with the map, before the bake.
    std::vector<std::function<void(engine::Scene&, engine::GameObject& env, const env::Terrain&)>>
        geometry;
    /// The director's start transforms 0 to 19; entries the scene's missions do not use lie on
    /// open ground, so that a number meant for another scene still lands the player safely.
    std::array<Place, 20> starts{};
    /// Where the rigs wait until the director places them, and where the positions of
    /// missions 21 to 30 (entries 20 to 29) lie: open, level ground.
    Place parking;
    /// Build this scene's mission roots through `World::root`, in order, after the frame.
    std::vector<std::function<void(World&)>> missions;
};

/// The built frame, handed to a scene's missions.
struct World {
    engine::Scene& scene;
    const env::Terrain& terrain;
    game::TempGameManager& director;
    engine::GameObject& env;  ///< this scene's environment object (add no geometry after the map)
    const look::Daylight& daylight;  ///< apply its sky to a mission's own cameras

    rig::RigHud hud{};                      ///< the on-foot HUD, under "Control"
    rig::PlayerRig control{};               ///< "Control": its root is what the director places
    dog::DogRig dog{};                      ///< the four dogs under "Control", beside the player
    sniper::SniperHud sniperHud{};          ///< under "Player"
    sniper::SniperRig sniper{};             ///< "Player", off; the director places it in path A
    engine::GameObject* markers = nullptr;  ///< "Marker Canvas"
    game::ScorePoints* score = nullptr;
    game::ButtonController* buttons = nullptr;      ///< the on-foot HUD's
    engine::GameObject* soldierTemplate = nullptr;  ///< the enemy soldier, its marker aside
    engine::GameObject* marker = nullptr;           ///< the soldiers' HUD marker template
    /// What the level end hides; a mission adds its own HUD (gun post, driving canvas).
    std::vector<engine::GameObject*> levelEndHud{};

    /// A point on the ground at world (x, z), `lift` m above it.
    engine::Vec3 ground(float x, float z, float lift = 0) const;
    engine::Vec3 ground(const engine::Vec2& at, float lift = 0) const;
    /// Start transform `i` ("PlayerStartingTransform_i"), and the feet of mission `level`'s
    /// start (its table row's entry).
    engine::GameObject& start(int i) const;
    engine::Vec3 startFeet(int level) const;
    /// The root `Level_N`, made on first use: off, under the scene's top, assigned to the
    /// director.
    engine::GameObject& root(int level);
    /// Makes `root` (built elsewhere, e.g. a kill-all root) mission `level`'s root: off,
    /// named "Level_N", assigned to the director.
    engine::GameObject& adopt(int level, engine::GameObject& root);
    /// The briefing's hide list by rig kind: on foot the HUD, at the sniper position "Player"
    /// (the briefing's end shows it and its HUD).
    std::vector<engine::GameObject*> onFootHide() const;
    std::vector<engine::GameObject*> sniperHide() const;
    /// A briefing camera's pose `lift` m over the ground at `from`, looking at the point
    /// `aimLift` m over the ground at `at`.
    missions::BriefingPose pose(const engine::Vec2& from, float lift, const engine::Vec2& at,
                                float aimLift) const;
    /// "LackFixer" on an object of its own under `root`, culling `entries` round the on-foot
    /// player (a list shorter than the fixer's minimum logs: the fixer removes itself).
    game::LackFixer& addLackFixer(engine::GameObject& root,
                                  std::vector<engine::GameObject*> entries);

    std::array<engine::GameObject*, 20> starts{};
};

/// Builds the scene from `def`.
void buildMissionScene(engine::Scene& scene, const WorldDef& def);

/// The root's object name: "Level_14".
std::string levelRootName(int level);

}  // namespace content::world

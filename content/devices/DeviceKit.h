// The device pieces that missions place: an objective panel and its entries, waypoint points
// with their triggers and painted strips, the time bomb a point shows, a hack terminal and a
// bomb-planting site. Each is built where the caller says, under the parent it names.
#pragma once

#include <string>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class HackSystem;
class PointCollision;
class bombPlanting;
}  // namespace game

namespace content::devices {

inline constexpr float kStripDepth = 0.4f;  ///< m, a point's painted strip across its trigger

/// The objective panel, off, on its own canvas: entries go in `list`, so that an entry's
/// grandparent is the panel.
struct ObjectivePanel {
    engine::GameObject* canvas = nullptr;  ///< "Objective Canvas"
    engine::GameObject* panel = nullptr;   ///< "ObjectivePanel"
    engine::GameObject* list = nullptr;    ///< "Objectives"
};
/// The canvas goes under `parent` (null: the scene's top).
ObjectivePanel buildObjectivePanel(engine::Scene& s, engine::GameObject* parent = nullptr);
/// An entry of `panel`: child 0 ("Done", off) announces the step done, child 1 ("Next", off)
/// the next one.
engine::GameObject& objectiveEntry(engine::Scene& s, const ObjectivePanel& panel,
                                   const std::string& name, const std::string& done,
                                   const std::string& next);
/// The same in a list of a panel built elsewhere (the list's parent is the panel).
engine::GameObject& objectiveEntry(engine::Scene& s, engine::GameObject& list,
                                   const std::string& name, const std::string& done,
                                   const std::string& next);

/// A chain point `name` under `leg` with its feet at `at`, turned `yaw` degrees. With a
/// `trigger` size (m, its width along the point's x, height, depth) it carries a trigger box
/// standing on `at` and a strip painted across it; with none it is reached by a device.
game::PointCollision& chainPoint(engine::Scene& s, const std::string& name, engine::GameObject& leg,
                                 const engine::Vec3& at, const engine::Vec3& trigger,
                                 float yaw = 0);

/// "TimeBomb" under `parent` standing at `at`, off: a casing, its lamp and the child "Bomb"
/// carrying the countdown. A point's `Bomb`; the point shows it.
engine::GameObject& timeBomb(engine::Scene& s, engine::GameObject& parent, const engine::Vec3& at);

/// "HackTerminal" under `parent`, centred at `at` and turned `yaw` degrees, its running
/// "Screen" on its -z face (at yaw 0 it is read from the -z side); tagged usable, filling the
/// HUD bar at `speed` a second; hacked, it shows `objective`'s next step.
game::HackSystem& hackTerminal(engine::Scene& s, engine::GameObject& parent, const engine::Vec3& at,
                               float yaw, engine::GameObject& objective, float speed);

/// A planting site `name` under `parent` (null: the top), a plate thin along its x centred at
/// `at` and turned `yaw` degrees (at yaw 0 it sits on a wall running along z), tagged usable,
/// planted at `speed` a second; its children: the unplanted mark, the planted bomb (off)
/// and a beam centred `beamHeight` / 2 over `groundY` (the children scale with the plate).
game::bombPlanting& plantSite(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                              const engine::Vec3& at, float yaw, float speed, float groundY,
                              float beamHeight);

}  // namespace content::devices

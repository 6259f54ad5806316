// The contracts of the mission scenes and the builder of a kill-all mission root: the
// controller and the soldier counter on one object, its wave records, its own canvas with the
// "Timer", the "EnemyLeft" read-out under its label and the mission bar; the targets named
// as the controller's table names them, the soldiers' HUD marker template, objective panel
// entries and the object a lapsed timer without a mode switches on. Mission scenes reuse it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

namespace game {
class BarForCompletingAndOverGame;
class EnemyCount;
class KillAllEnemies_EnemiesInstantiatingMission;
class TimerClass;
}  // namespace game

namespace content::missions {

inline constexpr const char* kTimer = "Timer";
inline constexpr const char* kEnemyLeft = "EnemyLeft";
inline constexpr const char* kEnemyLeftLabel = "Enemy Left Label";
inline constexpr const char* kMissionBar = "Mission Bar";
inline constexpr const char* kBarFill = "Bar Fill";
inline constexpr const char* kMissionCanvas = "Mission Canvas";
inline constexpr const char* kZombies = "Zombies";  ///< the no-mode lapse's stand-in object
inline constexpr const char* kEnemyMarker = "SimpleEnemyHUD";
inline constexpr float kBarFull = 1;

/// What a kill-all mission root is built from.
struct KillAllRootDef {
    std::string name;
    /// Spawn points of each wave, in order; a wave's soldiers wait `delay` s apart.
    std::vector<std::vector<engine::GameObject*>> waves;
    float delay = 0.5f;
    std::vector<engine::GameObject*> templates;  ///< soldier templates, used in turn
    engine::GameObject* marker = nullptr;        ///< the HUD marker template; null: none
    bool bar = false;                            ///< a mission bar, off until a target shows it
    bool loop = false;
    bool alert = true;
    /// s: the timer runs from the root's first activation with no mode; 0: it waits, off,
    /// for the controller.
    float ownTimer = 0;
};

/// The parts of a built root.
struct KillAllRoot {
    engine::GameObject* root = nullptr;
    game::KillAllEnemies_EnemiesInstantiatingMission* controller = nullptr;  ///< off
    game::EnemyCount* counter = nullptr;
    engine::GameObject* canvas = nullptr;
    game::TimerClass* timer = nullptr;
    engine::Text* enemyLeft = nullptr;
    game::BarForCompletingAndOverGame* bar = nullptr;  ///< null without `bar`
    engine::GameObject* zombies = nullptr;
};

/// Builds the root, inactive (the level director switches it on); its controller stays off
/// until the briefing's end enables it. Set the target with `addTarget`.
KillAllRoot buildKillAllRoot(engine::Scene& scene, const KillAllRootDef& def);

/// What a target looks like: a person in civilian colours, a post marking a point, a crate.
enum class TargetLook { Person, Point, Crate };

/// A target object named `name` (a row of the controller's table, or any other) standing
/// at `at` under the root, carrying `CharacterStats`; made the root's target.
engine::GameObject& addTarget(engine::Scene& scene, const KillAllRoot& root, std::string_view name,
                              const engine::Vec3& at, TargetLook look = TargetLook::Person);

/// A text read-out `name` on the root's canvas, `pos` design units from its top centre.
engine::GameObject& addReadout(engine::Scene& scene, const KillAllRoot& root, const char* name,
                               const engine::Vec2& pos);

/// The HUD marker template the controller puts on every soldier it spawns (an engine Marker).
engine::GameObject& buildEnemyMarkerTemplate(engine::Scene& scene);

/// An objective panel with a list object under it: entries go in the list, so that each
/// entry's grandparent is the panel. Off until a counter shows it.
engine::GameObject& buildObjectivePanel(engine::Scene& scene, engine::GameObject& canvas,
                                        const std::string& name);
/// An entry of `panel`'s list: child 0 its caption, child 1 its done mark (off).
engine::GameObject& addPanelEntry(engine::Scene& scene, engine::GameObject& panel,
                                  const std::string& name, const std::string& caption);

}  // namespace content::missions

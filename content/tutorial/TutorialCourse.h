// "TutorialCourse": the tutorial mission on its own. A one-line briefing, then "Tutorial" walks
// the player through the fourteen steps: its "ParentTutorialObj" holds the instruction
// (`TextObj`) and the pictures; the touch buttons it lights are the rig's own. The course
// lies round the place the dog step carries the player to, on level ground at the rig's
// standing height: the player starts 10 m short of it with the dog, and "EnemyForDogAttack"
// waits, off, 8 m beyond it.
#pragma once

#include "engine/core/math/Vec.h"
#include "missions/TutorialHandling.h"

namespace engine {
class GameObject;
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::rig {
struct PlayerRig;
struct RigHud;
}  // namespace content::rig
namespace content::dog {
struct DogRig;
}

namespace content::tutorial {

inline constexpr const char* kTutorialCourse = "TutorialCourse";
inline constexpr const char* kTutorial = "Tutorial";
inline constexpr const char* kParentTutorialObj = "ParentTutorialObj";
inline constexpr const char* kTextObj = "TextObj";
inline constexpr const char* kEnemyForDogAttack = "EnemyForDogAttack";
inline constexpr const char* kMovePos = "TutorialMovePos";  ///< where the run control moves to
inline constexpr int kTutorialMission = 2;                  ///< "LevelSelected" when none is chosen
inline constexpr const char* kMissionRoot = "Level_2";      ///< the tutorial is mission 2
inline constexpr const char* kBriefingLine = "Learn the controls: do what each instruction says.";

inline constexpr float kStandingHalf = 1;  ///< m from the rig's feet to its player object
/// The ground's top: the dog step's place less the rig's standing offset.
inline constexpr engine::Vec3 kPlaceFeet =
    game::TutorialHandling::kDogStepPlace - engine::Vec3{0, kStandingHalf, 0};
inline constexpr engine::Vec3 kStartFeet = kPlaceFeet - engine::Vec3{0, 0, 10};
inline constexpr engine::Vec3 kDogsAt = kStartFeet + engine::Vec3{1.5f, 0, -1.5f};
inline constexpr engine::Vec3 kEnemyAt = kPlaceFeet + engine::Vec3{0, 0, 8};

void registerTutorialCourse(engine::SceneRegistry& registry);
/// The tutorial mission: "Tutorial" with its canvas and the HUD's hints inside `root`, the run
/// control's move to the dog step's place and "EnemyForDogAttack" (off, at the scene's top)
/// 8 m beyond it, the enemy cloned from `enemyTemplate`. The caller adds the briefing and the
/// level end (with the tutorial's canvas among what it hides).
game::TutorialHandling& buildTutorialMission(engine::Scene& scene, engine::GameObject& root,
                                             const rig::PlayerRig& player, const rig::RigHud& hud,
                                             const dog::DogRig& dogRig,
                                             const engine::GameObject& enemyTemplate);
/// The scene's builder (tests load it directly).
void buildTutorialCourse(engine::Scene& scene);

}  // namespace content::tutorial

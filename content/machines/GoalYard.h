// The goal-zone yard: "Goal Zone" 60 ahead fills the mission bar across the top of the HUD by
// half for each soldier that reaches it alive ("Runner A" at once, "Runner B" 20 s later, on
// routes that end in it); "Stayer" keeps its post beside it; the player stands behind a low
// wall at the origin. The bar starts empty; full, the mission is lost.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::machines {

inline constexpr std::string_view kGoalYard = "GoalYard";
inline constexpr engine::Vec3 kGoalAt{0, 0, 60};
inline constexpr float kGoalFill = 0.5f;   ///< of the bar, a soldier
inline constexpr float kRunnerBWait = 20;  ///< s at its start before it runs

void registerGoalYard(engine::SceneRegistry& registry);

}  // namespace content::machines

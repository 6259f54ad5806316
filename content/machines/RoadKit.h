// What the car yards share: an asphalt strip with its centre dashes, walls, and the vehicle
// missions' HUD pieces (the mission bar and a labelled count).
#pragma once

#include <string>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace content::rig {
struct RigHud;
}

namespace content::machines {

inline constexpr const char* kMissionBar = "MissionBar";  ///< the bar's image on the HUD

/// The frame's timing (30 frames a second, 60 Hz physics), the sun, a fog thin enough to see
/// `sight` m, and a square grass yard `size` m across.
void buildGround(engine::Scene& s, float size, float sight);
/// A flat strip of road `size` (x across, y along) m centred at `centre` on the ground,
/// turned `yaw` degrees, with white dashes along its middle; drawn only (the ground holds the
/// cars).
engine::GameObject& road(engine::Scene& s, const std::string& name, const engine::Vec3& centre,
                         const engine::Vec2& size, float yaw = 0, bool dashes = true);
/// A concrete wall (a static box) of `size` centred at `centre`.
engine::GameObject& yardWall(engine::Scene& s, const std::string& name, const engine::Vec3& centre,
                             const engine::Vec3& size, float yaw = 0);

struct MissionHud {
    engine::GameObject* bar = nullptr;  ///< the mission bar's image, full
    engine::Text* count = nullptr;      ///< `countName`, the child of a label off until shown
};
/// The mission bar across the top of the HUD (with its BarForCompletingAndOverGame) and under
/// it a label `label` with the count text named `countName` beside it.
MissionHud addMissionHud(engine::Scene& s, const rig::RigHud& hud, const std::string& label,
                         const std::string& countName);

}  // namespace content::machines

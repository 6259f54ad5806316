// What the soldier yards share: the daylight and the grass yard, walls and cover walls with
// their slots, soldiers placed facing a point with their pickups, the player rig, and the
// briefing flag raised at once.
#pragma once

#include <string>
#include <vector>

#include "content/look/SurfaceTextures.h"
#include "content/rig/PlayerRig.h"
#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::soldiers {

inline constexpr float kYardFixedStep = 1.0f / 60;  ///< s
inline constexpr int kYardFrameRate = 30;           ///< frames a second

/// A cover wall: a box centred `size.y / 2` above `at`, turned `yaw` degrees, whose slots
/// stand on the ground at offsets from `at` in the wall's own frame (x along it, +z its
/// forward); "<name>/Front/F0".. hold the front list, "<name>/Back/B0".. the back list.
struct CoverWall {
    const char* name;
    engine::Vec3 at;
    engine::Vec3 size;
    float yaw = 0;
    std::vector<engine::Vec3> front, back;
};

/// The frame's timing, the sun, the fog and a square grass yard `size` m across, on the
/// navigation mesh.
void buildYard(engine::Scene& s, float size);
/// A box with a collider on the navigation mesh, tagged `tag` for the impact effects, its
/// surface `pattern` tinted `color`, a tile every `tile` m.
engine::GameObject& yardBlock(engine::Scene& s, const std::string& name, const engine::Vec3& centre,
                              const engine::Vec3& size, const engine::Color& color,
                              const char* tag = "Stone", float yaw = 0,
                              look::Pattern pattern = look::Pattern::Concrete, float tile = 2);
/// The wall with its CoverPosition and slots, a darker coping along its top.
engine::GameObject& buildCoverWall(engine::Scene& s, const CoverWall& wall);
/// The world point of a slot of `wall` at `offset` in its frame.
engine::Vec3 slotPoint(const CoverWall& wall, const engine::Vec3& offset);
/// A clone of `templ` named `name` at `at` facing `facing` (turned about the vertical only),
/// with its weapon pickup beside it, off.
engine::GameObject& placeSoldier(engine::Scene& s, const engine::GameObject& templ,
                                 const std::string& name, const engine::Vec3& at,
                                 const engine::Vec3& facing);
/// The rig and its HUD at `feet` facing `yaw`; `invulnerable` keeps its health.
rig::PlayerRig placePlayer(engine::Scene& s, const engine::Vec3& feet, float yaw, bool invulnerable,
                           rig::RigHud* hudOut = nullptr);
/// "Level End" with its over and complete panels ("MISSION FAILED", "MISSION COMPLETE"), off
/// on a canvas above the HUD until the level ends.
void addLevelEnd(engine::Scene& s);
/// The yards have no briefing: the soldiers fight from the first frame.
void skipBriefing();

}  // namespace content::soldiers

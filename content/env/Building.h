// Buildings of the environment kit: walls with door and window gaps, floor slabs, stairs up
// to each next storey and a flat or pitched roof, from a footprint and a few choices. Each
// building is one object with one combined mesh (one draw call), a box collider a part on
// its children (the walls either side of a gap, lintels and sills, slabs, the stair ramp and
// its side wall, the roof), all navigation-static so the bake walks floors and stairs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::env {

/// The default layer: shots, blasts, sight and the rig's casts all meet it.
inline constexpr int kEnvironmentLayer = 0;

inline constexpr float kWallThickness = 0.25f;  ///< m
inline constexpr float kSlabThickness = 0.2f;   ///< m
inline constexpr float kDoorHeight = 2.4f;      ///< m: the walking mesh needs this under a lintel
inline constexpr float kDoorWidth = 1.8f;       ///< m: the walking mesh keeps 0.6 m off each side
inline constexpr float kWindowWidth = 1.2f;     ///< m
inline constexpr float kSillHeight = 0.9f;      ///< m above its storey's floor
inline constexpr float kStairWidth = 2.0f;      ///< m
inline constexpr float kStairRun = 5.0f;        ///< m along the floor for one storey (31 deg)
inline constexpr float kStairLanding = 2.2f;    ///< m of floor between the front wall and the foot
inline constexpr float kRailHeight = 1.0f;      ///< m, rails by the stairwell and the parapet

/// A wall of the footprint, in the building's own frame: the front faces -z (the street).
enum class Side { Front, Back, Left, Right };
enum class Roof { Flat, Pitched };

/// A gap in a wall: `offset` m from the wall's middle along it (to +x for the front and back
/// walls, to +z for the side walls), on `storey` (doors only on the ground storey).
struct Opening {
    Side side = Side::Front;
    float offset = 0;
    int storey = 0;
    bool door = false;
};

struct BuildingSpec {
    std::string name = "Building";
    engine::Vec3 at;  ///< the middle of the footprint on the ground
    float yaw = 0;    ///< degrees about the vertical
    float width = 8;  ///< m along its x
    float depth = 6;  ///< m along its z
    int storeys = 1;
    float storeyHeight = 3;  ///< m floor to floor
    std::vector<Opening> openings;
    Roof roof = Roof::Flat;
    bool stairs = false;  ///< a stair along the left wall from each storey to the next
    engine::Color wall{0.78f, 0.72f, 0.62f, 1};
    engine::Color trim{0.55f, 0.5f, 0.44f, 1};  ///< plinth, sills, parapet coping
    engine::Color roofColor{0.55f, 0.27f, 0.2f, 1};
    engine::Color floor{0.55f, 0.42f, 0.3f, 1};
    const char* wallTag = "Stone";
    const char* floorTag = "Wood";  ///< the upper floors and the stairs; the ground floor is stone
};

/// The building's parts as built, in its own frame: what tests and the scene read.
struct BuildingParts {
    engine::GameObject* root = nullptr;
    engine::Vec3 stairFoot, stairTop;  ///< local points at the foot and top of the first stair
    int colliders = 0;
};

/// Builds `spec` in `s`. Openings that do not fit their wall, overlap another or ask for a
/// door above the ground are left out with a warning; so are stairs that do not fit.
BuildingParts buildBuilding(engine::Scene& s, const BuildingSpec& spec);

}  // namespace content::env

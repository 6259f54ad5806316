// "Env-3"'s missions in the walled base: 3, three tanks in the motor pool taken out with
// rockets; 12, the hostages' pen reached by a chain of points from the gate, the hostages
// freed (one of them "girl") and the injured one healed; 15, the fuel tankers and the
// surveillance cameras wrecked among explosive barrels. Their places are what the tests check.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/world/MissionScene.h"

namespace content::world::env3missions {

// Start entries and places (world x, z; yaw degrees about +y, 0 facing +z).
inline constexpr int kTanksStart = 2, kRescueStart = 11, kTargetsStart = 14;
// The rig's view keeps the way it faced when it woke (north), so each start has its
// mission's area to the north.
inline constexpr Place kTanksPlace{{96, -76}, 0};    ///< behind the apron's blast wall
inline constexpr Place kRescuePlace{{66, -112}, 0};  ///< beside the road, the gate ahead
inline constexpr Place kTargetsPlace{{68, -72}, 0};  ///< inside the gate, east of the road

// Mission 3.
inline constexpr const char* kTanks = "Tanks";          ///< the tank counter, its children
inline constexpr const char* kTankCount = "TankCount";  ///< its read-out
inline constexpr engine::Vec2 kTankAt[] = {{108, -44}, {124, -60}, {86, 22}};
inline constexpr float kTankYaw[] = {195, 240, 175};  ///< degrees, towards the gate

// Mission 12.
inline constexpr const char* kRescueChain = "Rescue Chain";
inline constexpr const char* kHeldHostages = "Held Hostages";
inline constexpr const char* kGirl = "girl";
inline constexpr const char* kInjuredGroup = "Injured Group";
/// The chain's points: the gate, then the pen's gate, which frees the hostages.
inline constexpr engine::Vec2 kRescuePoints[] = {{60, -78}, {-6, 27}};
inline constexpr engine::Vec2 kHostagesAt[] = {{-9, 37}, {-3, 37.5f}, {-7, 39}};
inline constexpr engine::Vec2 kInjuredAt{-5, 32};  ///< its spot 1.5 m towards the pen's gate

// Mission 15.
inline constexpr const char* kTargets = "Targets";  ///< the destroyed-target counter
inline constexpr const char* kTargetsLeft = "TargetsLeft";
inline constexpr engine::Vec2 kTankerAt[] = {{8, 54}, {100, -58}, {100, 6}};
inline constexpr float kTankerYaw[] = {90, 0, 180};

/// The guards of a mission: where they stand and what they face.
struct Post {
    engine::Vec2 at, facing;
};

/// Sets this scene's start entries of missions 3, 12 and 15.
void placeStarts(std::array<Place, 20>& starts);
/// Builds the roots of missions 3, 12 and 15.
void buildMissions(World& w);

// The builders of each root, and what they share.
void buildTanks(World& w);
void buildRescue(World& w);
void buildTargets(World& w);

/// The mission's own canvas under `root` (its read-outs and panels show only while it is on).
engine::GameObject& missionCanvas(engine::Scene& s, engine::GameObject& root, int level);
/// An objective panel on `canvas`, off, with its list of entries.
engine::GameObject& objectiveList(engine::Scene& s, engine::GameObject& canvas);
/// The briefing under `root`: `lines` (placeholders: the lines come from the mission's keys),
/// each with the briefing camera's pose looking from `eye` at `at` (m, world).
void briefing(World& w, engine::GameObject& root, std::vector<std::string> lines,
              const std::vector<std::pair<engine::Vec3, engine::Vec3>>& views);
/// Enemy soldiers of the wave template at `posts`, under `parent`.
void guards(World& w, engine::GameObject& parent, const std::vector<Post>& posts,
            const std::string& prefix);
/// The props' culling round the player, on an object of its own under `root`.
void culling(World& w, engine::GameObject& root);

}  // namespace content::world::env3missions

// Where things lie on "Env-1": the pads of its village, farm, tutorial ground, landing field
// and muster field, its roads and its valley, in world metres (x, z). The map, the missions
// and the tests read these.
#pragma once

#include "engine/core/math/Vec.h"

namespace content::world::env1 {

inline constexpr float kGround = -258.544f;  ///< m, the base height and every pad's

/// The tutorial's dog step: the ground there is a flat pad at kGround.
inline constexpr engine::Vec2 kDogStep{732.54f, 359.17f};
inline constexpr engine::Vec2 kTutorialPad{732.54f, 365};
inline constexpr float kTutorialPadRadius = 34;  ///< m

/// The village: one street along +x, houses either side, the church at its east end.
inline constexpr float kStreetZ = 445;
inline constexpr float kStreetWest = 640, kStreetEast = 830;  ///< m, its ends' x
inline constexpr float kStreetWidth = 7, kPavement = 2;       ///< m
inline constexpr engine::Vec2 kVillagePad{735, 445};
inline constexpr engine::Vec2 kVillageHalf{97, 33};  ///< m, the pad's half sizes
inline constexpr engine::Vec2 kSquare{742, 445};     ///< the street's widening by the well

/// The farm road runs south from the village along x = kFarmRoadX, over the valley on a bank,
/// to the farm's gate.
inline constexpr float kFarmRoadX = 690;
inline constexpr float kFarmRoadNorth = 412, kFarmRoadSouth = 190;  ///< m, its ends' z
inline constexpr float kFarmRoadWidth = 6;

/// The walled farm of the south-east: its yard wall with a gate to the west.
inline constexpr engine::Vec2 kFarm{775, 190};
inline constexpr engine::Vec2 kFarmWallHalf{32, 26};  ///< m, half sizes of the yard wall
inline constexpr float kFarmGateWidth = 6;            ///< m
inline constexpr engine::Vec2 kFarmPadHalf{46, 40};

/// The field in the north-west where the helicopter waits.
inline constexpr engine::Vec2 kLandingField{575, 432};
inline constexpr float kLandingFieldRadius = 20;

/// The open, level field the rigs wait on and the unused starts lie on.
inline constexpr engine::Vec2 kMusterField{650, 385};
inline constexpr float kMusterFieldRadius = 22;

/// The sniper missions' area (south-west), left as rolling ground by the map.
inline constexpr engine::Vec2 kSniperMin{450, 100}, kSniperMax{620, 280};

/// Starts of the on-foot missions (the director's entries 1, 10, 13 and 17).
inline constexpr engine::Vec2 kTutorialStart{kDogStep.x, kDogStep.y - 10};
inline constexpr engine::Vec2 kVillageStart{704, 444};  ///< mission 10, facing east
inline constexpr engine::Vec2 kFarmStart{702, 186};     ///< mission 14, facing east
inline constexpr engine::Vec2 kHeliPad = kLandingField;

}  // namespace content::world::env1

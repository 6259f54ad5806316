// The missions of the environment scenes, one row each: where a mission plays, from which rig,
// at which of the director's start transforms, and how it is won and lost. The scene
// builders, the README's table and the tests read this one table.
#pragma once

#include <array>
#include <string_view>

namespace content::world {

/// What the player plays a mission from once its briefing ends.
enum class RigKind {
    OnFoot,      ///< "Control": the soldier rig with the dog
    Sniper,      ///< "Player" (the director's `ControlSniper`): the sniper position
    MountedGun,  ///< the mission root's machine-gun post
    Car,         ///< the mission root's jeep with its turret and orbit camera
};
std::string_view rigKindName(RigKind kind);

struct MissionRow {
    int level = 0;           ///< "LevelSelected"
    std::string_view scene;  ///< "Env-1", "Env-2" or "Env-3"
    int environment = 0;     ///< the director's environment field, `Env1` .. `Env3`
    RigKind rig = RigKind::OnFoot;
    int start = 0;         ///< the director's start transform the player is placed at
    std::string_view win;  ///< for the README and the tests
    std::string_view loss;
};

inline constexpr int kStoryMissions = 20;  ///< the missions the stage screen launches
inline constexpr int kAllMissions = 30;
inline constexpr int kStartTransforms = 20;
inline constexpr int kPositions = 30;  ///< entries 20 to 29 place missions 21 to 30

using R = RigKind;
/// Missions 1 to 20, by number (row i is mission i + 1).
inline constexpr std::array<MissionRow, kStoryMissions> kMissions{{
    {1, "Env-1", 1, R::Sniper, 0, "every soldier shot from the hide",
     "the hide's hit points run out"},
    {2, "Env-1", 1, R::OnFoot, 1, "the tutorial's last step done", "the player's death"},
    {3, "Env-3", 3, R::OnFoot, 2, "all three tanks destroyed", "the player's death"},
    {4, "Env-2", 2, R::OnFoot, 7, "every soldier killed, or the hostage alive after 130 s",
     "the soldiers' blows empty the hostage's bar, or the player's death"},
    {5, "Env-2", 2, R::MountedGun, 4, "the soldiers' waves and the gun trucks' gunners killed",
     "a soldier's shot reaches the gunner"},
    {6, "Env-3", 3, R::OnFoot, 5, "the waypoint chain walked and clear of the time bomb",
     "caught by the blast or the player's death"},
    {7, "Env-2", 2, R::OnFoot, 6, "every soldier killed within 30 s",
     "the soldiers reach the point, or the 30 s run out"},
    {8, "Env-2", 2, R::Sniper, 8, "every surveillance camera wrecked",
     "the hide's hit points run out"},
    {9, "Env-3", 3, R::OnFoot, 8, "the chain walked, the terminal hacked and the bomb planted",
     "the player's death"},
    {10, "Env-1", 1, R::OnFoot, 10, "every soldier killed before the friendly soldier falls",
     "his death, the 80 s timer or the player's death"},
    {11, "Env-1", 1, R::Sniper, 11, "the scientist shot, then the officer and his guards",
     "the hide's hit points run out"},
    {12, "Env-3", 3, R::OnFoot, 11, "the injured hostage healed and the hostages freed",
     "the player's death"},
    {13, "Env-2", 2, R::Car, 12, "four enemy cars and jeeps destroyed",
     "three escaping cars drain the bar"},
    {14, "Env-1", 1, R::OnFoot, 13, "the boss killed", "the player's death"},
    {15, "Env-3", 3, R::OnFoot, 14, "every target model destroyed", "the player's death"},
    {16, "Env-1", 1, R::Sniper, 0, "every soldier shot while the friendly soldier holds",
     "blows on him empty the bar or the hide's hit points run out"},
    {17, "Env-2", 2, R::Sniper, 16, "every soldier shot (past 60 s, the last one ends it)",
     "the hide's hit points run out"},
    {18, "Env-1", 1, R::OnFoot, 17, "the helicopter's waves killed", "the player's death"},
    {19, "Env-2", 2, R::MountedGun, 18, "the gun trucks' gunners killed (the waves loop)",
     "a soldier's shot reaches the gunner"},
    {20, "Env-2", 2, R::OnFoot, 19, "both tanks destroyed", "the player's death"},
}};
/// The row of `level`, or null outside 1 to 20.
const MissionRow* missionRow(int level);

/// Missions 21 to 30: their environment field (`Env1` .. `Env6`) by the director's table;
/// their roots stay unassigned.
int laterMissionEnvironment(int level);

}  // namespace content::world

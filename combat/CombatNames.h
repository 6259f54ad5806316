// The names the combat code shares with the scenes and between its components: physics
// layers, tags, animator parameters, the preference keys only combat reads, and the methods
// more than one place calls by name.
#pragma once

#include <string_view>

namespace game {

namespace layer {
inline constexpr int kMoveTarget = 10;  ///< ground the NPC move order accepts
inline constexpr int kPlayer = 11;      ///< the rig's own colliders
inline constexpr int kNpc = 13;         ///< characters of the second NPC kind
inline constexpr int kFader = 14;       ///< the level fader's object
inline constexpr int kLean = 20;        ///< the lean collider
}  // namespace layer

namespace tag {
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kUsable = "Usable";        ///< things the reach ray picks up
inline constexpr std::string_view kNoHitMark = "NoHitMark";  ///< colliders that show no hit marker
inline constexpr std::string_view kUntagged = "Untagged";    ///< a dead player's rig
// Ground surfaces: the tag picks the footstep and landing sounds.
inline constexpr std::string_view kGrass = "Grass";
inline constexpr std::string_view kStone = "Stone";
inline constexpr std::string_view kGravel = "Gravel";
inline constexpr std::string_view kWood = "Wood";
inline constexpr std::string_view kSand = "Sand";
inline constexpr std::string_view kMetal = "Metal";
inline constexpr std::string_view kDirt = "Dirt";
inline constexpr std::string_view kWater = "Water";
}  // namespace tag

namespace anim {
// The camera bob's bools and the camera's jump and landing triggers.
inline constexpr std::string_view kWalking = "Walking";
inline constexpr std::string_view kSprinting = "Sprinting";
inline constexpr std::string_view kIdle = "Idle";
inline constexpr std::string_view kCamJump = "CamJump";
inline constexpr std::string_view kCamLand = "CamLand";
// The car and gunner rigs' death.
inline constexpr std::string_view kDie = "Die";      ///< bool of the death animator
inline constexpr std::string_view kDeath = "Death";  ///< state the gunner plays
}  // namespace anim

namespace pref {
inline constexpr std::string_view kAim = "Aim";             ///< float, touch-look multiplier
inline constexpr std::string_view kGameType = "Game Type";  ///< int; 2 shows the wave HUD
}  // namespace pref

namespace method {
inline constexpr const char* kPickUpItem = "PickUpItem";    ///< sent up from the reach ray's hit
inline constexpr const char* kFootstepSfx = "FootstepSfx";  ///< the walking animation's event
inline constexpr const char* kDeactiveArrow = "deactiveArrow";  ///< hides the pain arrow
inline constexpr const char* kGameOver = "GameOver";            ///< a dead car or gunner rig's end
inline constexpr const char* kEnableMeeleAttack = "EnableMeeleAttack";  ///< animation event
}  // namespace method

}  // namespace game

// The names the enemies share with the scenes and with other folders: soldier animator
// parameters and states, object names that rules key on, the soldiers' layer, the methods
// called by name, and the class names of receivers that live in a folder above this one.
#pragma once

#include <string_view>

#include "missions/MissionNames.h"

namespace game {

namespace soldier {
inline constexpr int kLayer = 15;        ///< soldier roots that carry CharacterStats
inline constexpr int kPlayerLayer = 11;  ///< the player rig
inline constexpr int kSightLayer = 2;    ///< the sight sphere's object: rays pass it by
/// A soldier's body-part hit colliders and after-death capsules: the sight layer does not
/// meet it, so sight spheres pair only with soldier roots and the player.
inline constexpr int kBodyPartLayer = 16;

// Animator parameters and states of every soldier model.
inline constexpr std::string_view kDead = "Dead";          ///< bool: a crouching soldier's death
inline constexpr std::string_view kDeadAnim = "DeadAnim";  ///< int 1..3: a death in the open
inline constexpr std::string_view kHeadShotDeath = "death_from_back_headshot";  ///< state
inline constexpr std::string_view kForward = "Forward";          ///< float, damping 0.1 s
inline constexpr std::string_view kStance = "Stance";            ///< float
inline constexpr std::string_view kAim = "Aim";                  ///< bool
inline constexpr std::string_view kAlert = "Alert";              ///< bool
inline constexpr std::string_view kShoot = "Shoot";              ///< trigger, once a shot
inline constexpr std::string_view kDisableIK = "DisableIK";      ///< bool
inline constexpr std::string_view kMeeleAttack = "MeeleAttack";  ///< bool
inline constexpr std::string_view kOnAir = "onAir";              ///< bool: crossing a link
inline constexpr std::string_view kStealth = "Stealth";          ///< bool
inline constexpr std::string_view kSearching = "Searching";      ///< state
inline constexpr std::string_view kDogBite = "DogBite";          ///< state

// Tags.
inline constexpr std::string_view kPlayerTag = "Player";  ///< the player rig, friendly soldiers
inline constexpr std::string_view kFleshTag = "Flesh";    ///< body-part hit colliders

// Object names.
inline constexpr std::string_view kBoss = "Boss";        ///< the one soldier a boss mission counts
inline constexpr std::string_view kHead = "Head";        ///< the head hit collider's object
inline constexpr std::string_view kHostage = "Hostage";  ///< the hostage some missions hunt
inline constexpr std::string_view kProtectedSoldier = "Soldier (Player)";
inline constexpr std::string_view kDogSight = "DogSight";  ///< the dog's sight: shots pass it
inline constexpr std::string_view kEnemyManager = object::kEnemyManager;  ///< made on first use

/// The body-part hit receiver (combat/): the folders below it find it by its class name.
inline constexpr std::string_view kHitBodyClass = "Hit_Body";
}  // namespace soldier

namespace method {
// The soldier's state entries, called by name (ChangeAIBehaviour, animator state hooks).
inline constexpr const char* kAIStateNormal = "AI_State_Normal";
inline constexpr const char* kAIStateChase = "AI_State_Chase";
inline constexpr const char* kAIStateHasTarget = "AI_State_HasTarget";
inline constexpr const char* kAIStateSearch = "AI_State_Search";
inline constexpr const char* kAIStateAttack = "AI_State_Attack";
inline constexpr const char* kAIStateOnAlert = "AI_State_OnAlert_RunListOfBehaviours";
inline constexpr const char* kAIStateCover = "AI_State_Cover";
inline constexpr const char* kAIStateDecideByStats = "AI_State_DecideByStats";
inline constexpr const char* kActiveHUD = "ActiveHUD";
inline constexpr const char* kDeativeWeaponMesh = "DeativeWeaponMesh";
inline constexpr const char* kBulletHit = "BulletHit";
// The waypoint routines of CharacterStats.
inline constexpr const char* kSearching = "Searching";
inline constexpr const char* kChangeToNormal = "ChangeToNormal";
inline constexpr const char* kChangeStance = "ChangeStance";
inline constexpr const char* kAlertPhase = "AlertPhase";
inline constexpr const char* kChangeRunState = "ChangeRunState";
// The sound-effects facade's soldier sounds.
inline constexpr const char* kDifferentEnemySound = "DifferentEnemySound";
inline constexpr const char* kDifferentEnemySound2 = "DifferentEnemySound2";
inline constexpr const char* kCancelDifferentEnemySound = "CancelDifferentEnemySound";
inline constexpr const char* kGetDownEffect = "GetDownEffect";
inline constexpr const char* kDie1Effect = "Die1Effect";
inline constexpr const char* kDie2Effect = "Die2Effect";
inline constexpr const char* kDie3Effect = "Die3Effect";
// The body (the soldier's movement, IK and weapon), called by name.
inline constexpr const char* kInit = "Init";
inline constexpr const char* kTick = "Tick";
// The enemy manager's routines and the second ticker's start.
inline constexpr const char* kMyUpdate = "myUpdate";
inline constexpr const char* kTicking = "Ticking";
inline constexpr const char* kStartCor = "startCor";
}  // namespace method

}  // namespace game

// The soldier AI. For now its class-wide values, which the shell's difficulty settings and
// sound-effects facade write and read, the soldier's start (stats, behaviours, the enemy
// manager's list), the fields the hit resolution and the kill bookkeeping touch, and the
// chase state they put a hit soldier in; the state machine's steps come with the enemies.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class AlliesBehavior;
class AttackBehavior;
class CharacterStats;
class EnemiesManager;
class EnemySightSphere;

class EnemyAI : public engine::Behaviour<EnemyAI> {
public:
    /// Units; the sight ray is 1.5 times this long.
    static engine::ClassWide<float> sightDistance;
    /// Units from the player beyond which a soldier sleeps.
    static engine::ClassWide<float> ActiveRange;
    /// From the soldier that last engaged to the player.
    static engine::ClassWide<float> distance;
    /// Soldier attack shouts are allowed.
    static engine::ClassWide<bool> AttackingSound;
    /// The friendly soldier.
    static engine::ClassWide<engine::Ref<engine::GameObject>> PlayerSoldr;

    enum class AIstates {
        patrol,
        chase,
        alert,
        onAlertBehaviours,
        hastarget,
        deciding,
        cover,
        attack,
        meleeAttack,
        dead
    };

    static constexpr float kStartActiveRange = 60;  ///< units, written by every soldier's start

    engine::Ref<CharacterStats> target;            ///< the character hunted; none when null
    bool TargetOtherthenPlayer = false;            ///< hunts the mission's hostage, not the player
    bool goToPos = false;                          ///< a move order of the current state was given
    engine::Ref<engine::GameObject> WeaponPickup;  ///< shown where the soldier dies
    AIstates aiStates = AIstates::patrol;
    bool PlayerSoldier = false;  ///< a friendly soldier
    bool Clone = false;          ///< a spawned copy: keeps its alert flag at start
    engine::Ref<CharacterStats> charStats;
    engine::Ref<EnemiesManager> enManager;
    engine::Ref<AttackBehavior> attackBehavior;
    engine::Ref<AlliesBehavior> alliesBehavior;
    engine::Ref<EnemySightSphere> sightSphere;
    bool OnlyOnce = true;                  ///< the first engagement has not happened yet
    engine::Ref<engine::GameObject> Head;  ///< its capsule is the head hit box
    std::vector<engine::Ref<engine::GameObject>> AfterDeadCollider;  ///< capsules on at death
    bool RunUpdate = true;  ///< false: frozen, ticks do nothing

    static void reflect(engine::Reflector<EnemyAI>& r);

    void start() override;
    void AI_State_Chase();
};

}  // namespace game

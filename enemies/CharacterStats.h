// The health, team and posture record of a soldier, and of the player rig as the target that
// soldiers hunt. For now its start-up, its tick and the death check; the soldier's body
// parts and death animations come with the soldier AI.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Collider;
}

namespace game {

class CharacterStats : public engine::Behaviour<CharacterStats> {
public:
    static constexpr float kFullHealth = 100;        ///< forced at start-up
    static constexpr float kRemoveDelay = 5;         ///< s from death to the object's removal
    static constexpr int kDeathAnimations = 3;       ///< randomAnim cycles 0 .. 2
    static constexpr float kAlertCubeScale = 0.05f;  ///< debug cube size per alert level

    static engine::ClassWide<int> randomAnim;  ///< the next death animation, shared by all soldiers

    float health = kFullHealth;
    bool immortal = false;
    float viewAngleLimit = 50;  ///< degrees, half-angle of the sight cone
    int alertLevel = 0;
    bool selected = false;
    engine::Ref<engine::GameObject> selectCube;
    bool dead = false, unconsious = false;
    int team = 0;
    bool crouch = false, run = false, alert = true, aim = false, shooting = false, hasCover = false;
    bool DogAttacking = false, CanDogKill = true, FriendlyPlayerDamage = true;
    engine::Ref<engine::Collider> controllerCollider;
    bool reloading = false;
    engine::Vec3 lookPosition;
    engine::Ref<engine::GameObject> alertDebugCube;
    bool EnemyNotDied = true, MainObjective = false, NoDeadSound = false, HeadShoot = false;

    static void reflect(engine::Reflector<CharacterStats>& r);

    void Init();
    void Tick();
    /// The death sequence: the parts that need no soldier body (removal, animation turn).
    void KillCharacter();
};

}  // namespace game

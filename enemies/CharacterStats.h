// The health, team and posture record of a soldier, and of the player rig as the target that
// soldiers hunt. For now its start-up, its tick, the death check and the death sequence
// (body-part receivers removed, the death animation chosen, the soldier switched off and
// removed); the death sounds and the soldier's body parts come with the soldier AI.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Collider;
}

namespace game {

class EnemyAI;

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
    bool EnemyNotDied = true, MainObjective = false, NoDeadSound = false;
    /// Hit-collider objects whose body-part receiver goes at death.
    std::vector<engine::Ref<engine::GameObject>> GameObjectsWhichScriptsYouWantToDeactive;
    bool HeadShoot = false;     ///< set at death: the head-shot death plays
    engine::Ref<EnemyAI> enAI;  ///< the soldier's AI, filled at init; none on the player

    static void reflect(engine::Reflector<CharacterStats>& r);

    void Init();
    void Tick();
    /// The death sequence: the listed body-part receivers removed, the death animation, the
    /// soldier's behaviours, collider and navigation off, the object removed kRemoveDelay later.
    void KillCharacter();
};

}  // namespace game

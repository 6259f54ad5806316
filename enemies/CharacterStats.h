// The health, team and posture record of a soldier, and of the player rig as the target that
// soldiers hunt: its start-up with the body, its tick, the death check, the death sequence,
// the move orders and the waypoint routines called by name.
#pragma once

#include <string_view>
#include <vector>

#include "enemies/SoldierBody.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Collider;
}

namespace game {

class EnemyAI;
class POI_Deadbody;
class POI_Unconsious;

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
    engine::Ref<engine::Component> plControl, weaponManager, ikHandler;  ///< the body's parts
    engine::Ref<POI_Deadbody> enableOnDeath;         ///< enabled at death when set
    engine::Ref<POI_Unconsious> enableOnUnconsious;  ///< registered; nothing knocks out yet

    static void reflect(engine::Reflector<CharacterStats>& r);

    void Init();
    void Tick();
    /// The death sequence: the listed body-part receivers removed, the death animation and
    /// sound, the soldier's behaviours, collider and navigation off, the object removed
    /// kRemoveDelay later. Runs once: a second call on the same soldier does nothing.
    void KillCharacter();
    bool killed() const { return killed_; }

    void StopMoving();
    void MoveToPosition(const engine::Vec3& position);
    /// Calls its own method `functionIdentifier` by name after `delay` seconds.
    void CallFunctionWithString(std::string_view functionIdentifier, float delay);

    // Waypoint routines, called by name.
    void Searching();
    void ChangeToNormal();
    void ChangeToAlert(const engine::Vec3& poi);
    void ChangeStance() { crouch = !crouch; }
    void AlertPhase() { alert = !alert; }
    void ChangeRunState() { run = !run; }

private:
    bool killed_ = false;
    bool nanLogged_ = false;
    SoldierBody::TickHandle plControlTick_, ikHandlerTick_;
    SoldierBody::UnitFields unitFields_;
};

}  // namespace game

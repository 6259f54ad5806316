// A tank's gun: when the turret's barrel points at the player it fires a shell with an
// impulse, smokes, kicks the tank back and cools down. It acts only within 80 of the player,
// or at any distance while the briefing lasts; without a player rig it stays idle.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class AudioHandlingScript;

class EnemyFireScript : public engine::Behaviour<EnemyFireScript> {
public:
    static constexpr float kFireRange = 80;     ///< m from the tank to the player
    static constexpr float kSmokeLifetime = 5;  ///< s a spawned ground smoke stays

    engine::Ref<engine::GameObject> projectile;  ///< the shell template
    engine::Ref<engine::GameObject> bulletSpawnPosition;
    engine::Ref<engine::GameObject> Turret;  ///< its forward is the recoil's opposite
    float force = 2000;                      ///< N·s along the shell's forward
    float RecoilForce = 0;                   ///< m/s backwards on a shot; 0 while driving
    float TempRecoilForce = 0;               ///< RecoilForce as it was at wake
    float cooldownCounter = 1;               ///< s between shots, counted down
    float originalCounter = 0;               ///< cooldownCounter at wake
    bool coolingdown = false;
    bool Fire = false;  ///< the barrel points at the player; set only by the turret's ray
    engine::Ref<engine::GameObject> groundSmoke;    ///< template spawned at the tank
    engine::Ref<engine::ParticleSystem> fireSmoke;  ///< optional
    engine::Ref<engine::Rigidbody> rigid;           ///< the tank's body; optional

    static void reflect(engine::Reflector<EnemyFireScript>& r);

    void awake() override;
    void update() override;

    void EnableHingeJoint() {}
    void DisableHingeJoint() {}

private:
    void shoot();

    engine::Ref<AudioHandlingScript> audio_;
};

}  // namespace game

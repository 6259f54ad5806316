// A tank's turret and barrel: within 70 of its target it turns the turret about its local
// vertical and pitches the barrel towards the target, and the barrel's ray alone tells the gun
// whether it points at the player. With StopWhenEnemySpotted the tank halts meanwhile.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Transform;
}

namespace game {

class EnemyFireScript;
class EnemyTankController;
class EnemyTankMovement;

class EnemyTankTurret : public engine::Behaviour<EnemyTankTurret> {
public:
    static constexpr float kEngageRange = 70;    ///< m from the tank to its target
    static constexpr float kFastAim = 1;         ///< m off the aim plane above which it aims fast
    static constexpr float kYawDeadBand = 0.1f;  ///< m off the turret's plane it stops turning

    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::GameObject> rotator;     ///< the turret, yawed about its local Y
    engine::Ref<engine::GameObject> elevator;    ///< the barrel, pitched about its local X
    float minRotation = 0, maxRotation = 0;      ///< degrees; both 0: no yaw limit
    float minElevation = -5, maxElevation = 15;  ///< degrees
    float turnSpeed = 30;                        ///< degrees a second
    bool StopWhenEnemySpotted = false;
    float AimRotateValue = 0, ElvRotateValue = 0;  ///< the last yaw and pitch inputs

    static void reflect(engine::Reflector<EnemyTankTurret>& r);

    void start() override;
    void update() override;

    // The aiming steps, overridable by turrets of other kinds.
    virtual void AimRotater(const engine::Vec3& targetPosition);
    virtual void AimElevator(const engine::Vec3& targetPosition);
    virtual void Elevate(float input);
    virtual void Rotate(float input);

private:
    engine::Ref<EnemyTankMovement> movement_;
    engine::Ref<EnemyTankController> controller_;
    engine::Ref<EnemyFireScript> gun_;
};

}  // namespace game

// A path-following enemy car on wheel colliders: in each physics step it steers its front
// wheels at the next node of a looped path, drives them up to a top speed and brakes its rear
// wheels while braking, showing the brake lights on its body's texture.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Renderable;
class Texture;
class WheelCollider;
}  // namespace engine

namespace game {

class DestroyTank;

class CarEngine : public engine::Behaviour<CarEngine> {
public:
    static constexpr float kTorqueResetDelay = 3;  ///< s after start: ChangeMotorTourge
    static constexpr float kResetTorque = 80;      ///< N·m

    engine::Ref<engine::GameObject> path;  ///< its nodes: every object below it; none: parked
    float maxSteerAngle = 45;              ///< degrees
    engine::Ref<engine::WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
    float maxMotorTorque = 80;   ///< N·m on each front wheel
    float maxBrakeTorque = 150;  ///< N·m on each rear wheel while braking
    float currentSpeed = 0;      ///< km/h, from the front-left wheel
    float maxSpeed = 100;        ///< km/h; no drive torque at or above it
    engine::Vec3 centerOfMass;   ///< local, applied to the car's body at start
    bool isBraking = false;      ///< set by designers only
    std::shared_ptr<engine::Texture> textureNormal, textureBraking;
    engine::Ref<engine::Renderable> carRenderer;  ///< optional: shows the brake lights
    float distanceToNextWayPoint = 0.5f;          ///< m at which a node counts as reached
    std::vector<engine::Ref<engine::GameObject>> nodes;
    int currectNode = 0;
    engine::Ref<DestroyTank> destroyTank;

    static void reflect(engine::Reflector<CarEngine>& r);
    void start() override;
    void fixedUpdate() override;

    void ChangeMotorTourge() { maxMotorTorque = kResetTorque; }

    /// The front steer angle towards `localNode` (the node in the car's frame); 0 when the node
    /// sits at the car's own position.
    static float steerAngle(const engine::Vec3& localNode, float maxSteerAngle);
    /// Km/h of a wheel of `radius` m turning at `rpm`.
    static float speedKmh(float radius, float rpm);

private:
    void brakeLights();
    bool loggedNoNodes_ = false;
};

}  // namespace game

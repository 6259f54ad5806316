// The cars of the vehicle yards: a small van on four wheel colliders, its look (chassis,
// cabin, windows, lights, bumpers and four wheel models that follow their colliders) and the
// drivers that move it: the path-following CarEngine, or a traffic AIVehicle with its
// VehicleControl.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/Vec.h"

namespace engine {
class AudioClip;
class GameObject;
class Rigidbody;
class Scene;
class WheelCollider;
}  // namespace engine

namespace game {
class AIVehicle;
class CarEngine;
class VehicleControl;
}  // namespace game

namespace content::machines {

// The van's measures (m, kg), in its own frame: the origin on the ground under its middle,
// +Z forward.
inline constexpr float kCarMass = 350;
inline constexpr float kWheelRadius = 0.38f;
inline constexpr float kWheelTrack = 0.85f;   ///< half the distance between left and right
inline constexpr float kWheelBase = 1.35f;    ///< half the distance between front and rear
inline constexpr float kWheelHeight = 0.55f;  ///< the wheel colliders' centres
inline constexpr engine::Vec3 kBodySize{1.8f, 1.6f, 4.2f};  ///< the hit box "Car Body"
inline constexpr float kBodyBottom = 0.45f;
inline constexpr float kBodyTop = kBodyBottom + kBodySize.y;  ///< above a standing man's eyes
inline constexpr engine::Vec3 kRayPoint{0, 0.8f, 2.3f};       ///< the traffic rays' origin

/// What a car is made of, for the scenes and tests that wire it further.
struct Car {
    engine::GameObject* root = nullptr;   ///< the rigid body and its drivers
    engine::GameObject* body = nullptr;   ///< "Car Body": the hit box, the root's child 0's child 1
    engine::GameObject* wreck = nullptr;  ///< "Car Wreck", hidden until the car is destroyed
    engine::GameObject* rayPoint = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    engine::WheelCollider* wheels[4] = {};   ///< front left, front right, rear left, rear right
    std::vector<engine::GameObject*> parts;  ///< what shows the intact car: body, wheel models
};

/// A van named `name`, painted `paint`, at the origin of `parent` (or of the world) on its
/// wheels; "Car Body" carries the hit box on the car layer, tagged "Metal".
Car buildCar(engine::Scene& s, const std::string& name, const engine::Color& paint,
             engine::GameObject* parent = nullptr);
/// The same on an object already made (a template's root).
Car buildCar(engine::Scene& s, engine::GameObject& root, const engine::Color& paint);
/// A horn's honk, made in code.
std::shared_ptr<const engine::AudioClip> hornClip();
/// The path driver, its top speed `maxSpeed` km/h, on the car's wheels.
game::CarEngine& addPathDriver(const Car& car, float maxSpeed);
/// The traffic driver at `AI` (six rays from the front bumper), its drive component and horn.
game::AIVehicle& addTrafficDriver(const Car& car);

}  // namespace content::machines

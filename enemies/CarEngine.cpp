/*
 * Drives a car along a looping path by steering and powering its front wheels and braking the rear
 * ones. start() flattens the path's hierarchy into a list of nodes, and each physics step steers
 * at the current node, sets torque and brakes, and moves on once the node is near. A missing
 * wheel, path or renderer is tolerated.
 */
#include "enemies/CarEngine.h"

#include "enemies/DesignerValue.h"
#include "enemies/DestroyTank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderable.h"

namespace game {

using engine::Vec3;

void CarEngine::reflect(engine::Reflector<CarEngine>& r) {
    // start() schedules this method by name, so the string here and the one there must match.
    r.method("ChangeMotorTourge", &CarEngine::ChangeMotorTourge)
        .field("currentSpeed", &CarEngine::currentSpeed)
        .field("currectNode", &CarEngine::currectNode)
        .field("maxMotorTorque", &CarEngine::maxMotorTorque);
}

// The sideways share of the direction, from -1 to 1, scales the angle: a node at (3, 0, 4) with a
// maximum of 45 gives 0.6 * 45 = 27. A node at the car's own position gives 0 instead of a
// division by zero.
float CarEngine::steerAngle(const Vec3& localNode, float maxSteerAngle) {
    const float length = localNode.length();
    return length > 0 ? localNode.x / length * maxSteerAngle : 0;
}

// Circumference times turns an hour, in kilometres: radius 0.5 at 100 rpm gives about 18.8.
float CarEngine::speedKmh(float radius, float rpm) {
    return 2 * engine::mathf::kPi * radius * rpm * 60 / 1000;
}

void CarEngine::start() {
    zeroIfNaN(*this, {{"maxSteerAngle", &maxSteerAngle},
                      {"maxMotorTorque", &maxMotorTorque},
                      {"maxBrakeTorque", &maxBrakeTorque},
                      {"maxSpeed", &maxSpeed},
                      {"distanceToNextWayPoint", &distanceToNextWayPoint}});
    if (auto* body = gameObject().getComponent<engine::Rigidbody>())
        body->setCenterOfMass(centerOfMass);
    nodes.clear();
    if (path) {
        // Depth first, in hierarchy order, the root itself left out.
        std::vector<engine::GameObject*> stack{path.get()};
        while (!stack.empty()) {
            engine::GameObject* g = stack.back();
            stack.pop_back();
            if (g != path.get()) nodes.emplace_back(g);
            // Pushed last to first, so the first child is popped first.
            for (size_t i = g->childCount(); i-- > 0;)
                stack.push_back(g->child(i));
        }
    }
    // Without a path it is a parked car; a path without nodes is a designer's slip.
    if (path && nodes.empty())
        log().warning("CarEngine on '{}': its path has no nodes; the car stands",
                      gameObject().name());
    invoke("ChangeMotorTourge", kTorqueResetDelay);
}

void CarEngine::fixedUpdate() {
    const engine::GameObject* node =
        size_t(currectNode) < nodes.size() ? nodes[size_t(currectNode)].get() : nullptr;
    // A destroyed car no longer drives: it rolls to a stop on its brakes.
    const bool wrecked = destroyTank && destroyTank->destroyed();
    // Dropping the node also zeroes steering and torque below and stops the path from advancing.
    if (wrecked) node = nullptr;
    // 1. Steer at the current node.
    const Vec3 local =
        node ? transform().inverseTransformPoint(node->transform().position()) : Vec3{};
    const float steer = node ? steerAngle(local, maxSteerAngle) : 0;
    if (wheelFL) wheelFL->steerAngle = steer;
    if (wheelFR) wheelFR->steerAngle = steer;
    // 2. Drive up to the top speed; a car without a path stands.
    currentSpeed = wheelFL ? speedKmh(wheelFL->radius, wheelFL->rpm()) : 0;
    const float torque = node && currentSpeed < maxSpeed && !isBraking ? maxMotorTorque : 0;
    if (wheelFL) wheelFL->motorTorque = torque;
    if (wheelFR) wheelFR->motorTorque = torque;
    // 3. The next node, looping.
    if (node && Vec3::distance(transform().position(), node->transform().position()) <
                    distanceToNextWayPoint)
        currectNode = size_t(currectNode) + 1 < nodes.size() ? currectNode + 1 : 0;
    // 4. Brakes and their lights.
    const float brake = isBraking || wrecked ? maxBrakeTorque : 0;
    // Written every step, so the brakes release once neither condition holds.
    if (wheelRL) wheelRL->brakeTorque = brake;
    if (wheelRR) wheelRR->brakeTorque = brake;
    brakeLights();
}

// Follows isBraking alone: a wreck held by its brakes keeps the normal texture.
void CarEngine::brakeLights() {
    if (!carRenderer) return;
    const auto& wanted = isBraking ? textureBraking : textureNormal;
    engine::Material& m = carRenderer->material();
    if (m.texture != wanted) m.texture = wanted;
}

}  // namespace game

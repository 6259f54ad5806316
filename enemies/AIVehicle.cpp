/*
 * Turns what a traffic car senses into throttle, steering and brake once a frame. start decides
 * whether the driver runs at all; update then clears the last frame's brake and stop flags, lets
 * sense cast the rays, advances the waiting and reversing timers, sets the controls and calls
 * AIControl for the road graph. The order matters, because sense changes RearGear, waitingTime and
 * currentFwdSpeed, which the later steps read. The angle to the next node is computed last and
 * steers the car in the following frame.
 */
#include "enemies/AIVehicle.h"

#include <algorithm>
#include <cmath>

#include "enemies/AIContoller.h"
#include "enemies/DesignerValue.h"
#include "enemies/DestroyTank.h"
#include "enemies/RoadNode.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

using engine::Vec3;
namespace mathf = engine::mathf;

void AIVehicle::reflect(engine::Reflector<AIVehicle>& r) {
    r.field("AIAccel", &AIVehicle::AIAccel)
        .field("AISteer", &AIVehicle::AISteer)
        .field("AIBrake", &AIVehicle::AIBrake)
        .field("RearGear", &AIVehicle::RearGear)
        .field("vehicleSpeed", &AIVehicle::vehicleSpeed);
}

void AIVehicle::start() {
    zeroIfNaN(*this, {{"forwardSpeed", &forwardSpeed},
                      {"steerSpeed", &steerSpeed},
                      {"nextNodeDistance", &nextNodeDistance},
                      {"rayCastLentgh", &rayCastLentgh},
                      {"rayCastBackLentgh", &rayCastBackLentgh},
                      {"rayCastAngle", &rayCastAngle}});
    // Without a manager the player keeps the value it had, and update skips the player check when
    // it is unset.
    if (AIContoller* manager = AIContoller::manager.get()) player = manager->player;
    currentFwdSpeed = forwardSpeed;
    // update looks only at AIActive, so changing vehicleStatus after this point does not by itself
    // start or stop the driver.
    AIActive = vehicleStatus == VehicleStatus::AI;
    if (!AIActive || !currentNode) return;
    if (const auto* node = currentNode->getComponent<RoadNode>())
        if (node->mode == RoadNode::kOneWay) oneWay = true;
}

void AIVehicle::update() {
    if (!AIActive) return;
    const float dt = time().deltaTime();
    // 1. This frame starts from cruising; the side rays' steering bias fades.
    AIBrake = false;
    trafficStop = false;
    // Rays take 1 off this for the current frame only. With forwardSpeed 50 the throttle is 1,
    // with one slowing ray 49 / 50 = 0.98, and in reverse -0.5.
    currentFwdSpeed = forwardSpeed;
    if (raycastSteer != 0) raycastSteer = mathf::smoothStep(raycastSteer, 0, dt * 10);
    // 2, 3. The rays.
    float leftPush = 0, rightPush = 0;
    const bool hit = sense(leftPush, rightPush);
    // 4. The player close by.
    if (player &&
        Vec3::distance(player->transform().position(), rayFrame().position()) < kPlayerBrakeReach)
        AIBrake = true;
    // 5. Waiting, then backing up while something is still in the way, then recovering.
    if (RearGear) {
        if (waitingTime > 0) {
            // Ends on 0 exactly: a new obstacle then draws a new wait (and honks).
            waitingTime = std::max(0.f, waitingTime - dt);
        } else if (hit) {
            // After the wait the car brakes for three more seconds while something is still hit,
            // and only a full timer reverses it. A wait of 5 s thus means backing up after about 8
            // s.
            stopTimer = mathf::moveTowards(stopTimer, kReverseAfter, dt);
            if (stopTimer < kReverseAfter) AIBrake = true;
            // Any hit starts the clear time over, so the second without obstacles has to be
            // unbroken.
            hittingTimer = 0;
        } else {
            hittingTimer = mathf::moveTowards(hittingTimer, kClearTime, dt);
            if (hittingTimer >= kClearTime) {
                // Cleared together with the gear, since a stopTimer other than 0 also mirrors the
                // steering.
                stopTimer = 0;
                RearGear = false;
            }
        }
    }
    // 6. Throttle, reversing once stopTimer is full.
    if (!AIBrake && !RearGear)
        AIAccel = currentFwdSpeed / 50;
    else
        AIAccel = stopTimer >= kReverseAfter ? currentFwdSpeed / -100 : 0;
    // 7, 8. Steering: the side rays' bias, and the wheel towards the target (mirrored backing up).
    raycastSteer = mathf::smoothStep(raycastSteer, (leftPush + rightPush) * 50, dt * 5);
    const float steerTo = stopTimer != 0 ? targetAngle / -40 : targetAngle / 60;
    AISteer = mathf::smoothStep(AISteer, steerTo, steerSpeed / 3);
    // 9. The road graph.
    AIControl();
    // 10. The angle to the next node, beside it by the lane offset.
    if (nextNode) {
        const Vec3 local = transform().inverseTransformPoint(nextNode->transform().position());
        // A node 10 m straight ahead with a lane offset of 3 gives atan2(3, 10), about 17 degrees
        // to the right.
        const float angle = std::atan2(local.x + widthDistance, local.z) * mathf::kRad2Deg;
        targetAngle = mathf::clamp(angle + raycastSteer, -kMaxTargetAngle, kMaxTargetAngle);
    }
}

// Misses leave the pushes alone, so the caller passes them in as 0. Later rays overwrite earlier
// ones: a front hit replaces ray 0's leftPush with 5, and ray 3 replaces that again.
bool AIVehicle::sense(float& leftPush, float& rightPush) {
    const auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return false;
    const engine::Transform& frame = rayFrame();
    bool any = false;
    for (int i = 0; i < kRays; ++i) {
        const float f = i == kBackRay ? -rayCastBackLentgh : kRayTable[i].f;
        const float reach = f * rayCastLentgh;
        // A reach of 0 or less finds nothing; skipping it spares the query (and its log line
        // for a zero direction).
        if (!(reach > 0)) continue;
        const Vec3 origin = frame.transformPoint({float(i % 3 - 1), 0, 0});
        // With rayCastAngle and rayCastLentgh at 1, ray 0 points along (-1, 0, 7), about 8 degrees
        // left, and ray 3 along (-3, 0, 6), about 27 degrees.
        const Vec3 dir = frame.transformDirection({kRayTable[i].a * rayCastAngle, 0, reach});
        const auto hit = physics->raycast(origin, dir, reach, layerMask);
        if (!hit || !hit->gameObject) continue;
        any = true;
        const float d = hit->distance;
        switch (i) {
            case 0:
            case 3:
                if (vehicleSpeed > kFastSpeed) currentFwdSpeed -= 1;
                leftPush = 10 - d;
                if (d < kSideStopReach) stuck(2, 5);
                break;
            case 2:
            case 5:
                if (vehicleSpeed > kFastSpeed) currentFwdSpeed -= 1;
                rightPush = d - 10;
                if (d < kSideStopReach) stuck(2.5f, 5);
                break;
            case kFrontRay:
                if (d < kFrontStopReach) {
                    if (vehicleSpeed > kFastSpeed) currentFwdSpeed -= 1;
                    stuck(5, 10);
                }
                // Steers right around whatever is ahead, even when it is too far off to make the
                // car stuck.
                leftPush = 5;
                break;
            case kBackRay:
                if (vehicleSpeed > 0) AIBrake = true;
                break;
            default:
                break;
        }
        followStoppedCar(*hit->gameObject);
    }
    return any;
}

engine::Transform& AIVehicle::rayFrame() const {
    return raycastPoint ? raycastPoint->transform() : transform();
}

void AIVehicle::stuck(float minWait, float maxWait) {
    // sense runs every frame, so without this test an obstacle would draw a new wait and honk each
    // time. The first ray to report in a frame sets the wait.
    if (waitingTime == 0 && !RearGear) {
        waitingTime = random().range(minWait, maxWait);
        if (horn) horn->play();
    }
    RearGear = true;
}

void AIVehicle::followStoppedCar(engine::GameObject& hit) {
    // Looks on the root because the collider hit may belong to a child, and a ray may also meet
    // the car itself.
    const AIVehicle* other = hit.root().getComponent<AIVehicle>();
    if (!other || other == this || !other->trafficStop) return;
    const engine::Quat a = transform().rotation(), b = other->transform().rotation();
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // The dot is the cosine of half the angle between the cars, so above 0.5 means less than 120
    // degrees apart. An oncoming car gives about 0 and is ignored.
    if (std::fabs(dot) > kSameHeading) AIBrake = other->AIBrake;
}

void AIVehicle::warnOnce(bool& flag, std::string_view what) {
    if (flag) return;
    flag = true;
    log().warning("AIVehicle on '{}': {}", gameObject().name(), what);
}

}  // namespace game

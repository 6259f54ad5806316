/*
 * Drives a tank round a closed loop of waypoints. start() caches the controller and body and
 * flattens the group's descendants into a list; each frame then sets the throttle, turns the hull
 * a little towards the current waypoint and moves the index on once it is near enough.
 */
#include "enemies/EnemyTankMovement.h"

#include "enemies/DesignerValue.h"
#include "enemies/EnemyTankController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {

// Depth first, each child before its own children: A with A1 and A2, then B, gives A, A1, A2, B.
// Nested objects thus become waypoints too, while the group itself does not.
void collect(const engine::GameObject& g, std::vector<engine::Ref<engine::GameObject>>& out) {
    for (size_t i = 0; i < g.childCount(); ++i) {
        engine::GameObject* c = g.child(i);
        out.emplace_back(c);
        collect(*c, out);
    }
}

}  // namespace

void EnemyTankMovement::start() {
    zeroIfNaN(*this, {{"distFromPath", &distFromPath}});
    controller_ = getComponent<EnemyTankController>();
    body_ = getComponent<engine::Rigidbody>();
    GetPath();
}

void EnemyTankMovement::GetPath() {
    path.clear();
    if (pathGroup) collect(*pathGroup, path);
}

void EnemyTankMovement::update() {
    GetSteer();
}

void EnemyTankMovement::GetSteer() {
    EnemyTankController* tank = controller_.get();
    if (path.empty() || currentPathObj < 0 || size_t(currentPathObj) >= path.size() ||
        !path[size_t(currentPathObj)]) {
        // Without a waypoint to drive to the tank stands.
        if (!logged_) {
            log().warning("EnemyTankMovement '{0}': no waypoint to drive to; the tank stands",
                          gameObject().name());
            logged_ = true;
        }
        if (tank) tank->accel = 0;
        return;
    }
    if (tank) tank->accel = kThrottle;
    engine::Transform& self = transform();
    const engine::Vec3 waypoint = path[size_t(currentPathObj)]->transform().position();
    engine::Vec3 flat = waypoint - self.position();
    // Dropping the height keeps the hull level when the waypoint lies higher or lower.
    flat.y = 0;
    const engine::Vec3 dir = flat.normalized();
    // Directly above or below the waypoint there is no direction to look in, so the turn is
    // skipped.
    if (dir != engine::Vec3{} && self.forward() != dir) {
        const engine::Quat look = engine::Quat::lookRotation(dir);
        // Used as the slerp fraction: a 0.02 s frame closes 2 % of the remaining angle, so the
        // turn slows as it lines up.
        const float t = time().deltaTime();
        if (engine::Rigidbody* body = body_.get())
            body->moveRotation(engine::Quat::slerp(body->rotation(), look, t));
        else
            self.setRotation(engine::Quat::slerp(self.rotation(), look, t));
    }
    // Taken at the tank's own height, so a height difference cannot keep a waypoint out of reach.
    const engine::Vec3 level{waypoint.x, self.position().y, waypoint.z};
    if (self.inverseTransformPoint(level).length() <= distFromPath)
        currentPathObj = (currentPathObj + 1) % int(path.size());
}

}  // namespace game

/*
 * Flies a bullet in steps of Speed * dt and casts a ray over each step before taking it, so that a
 * thin collider between two frames' positions is still struck.
 */
#include "combat/SniperBullet.h"

#include "combat/HitReceiver.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

void SniperBullet::start() {
    start_ = transform().position();
}

void SniperBullet::update() {
    if (done_) return;
    const float dt = time().deltaTime();
    age_ += dt;
    const engine::Vec3 from = transform().position();
    const engine::Vec3 dir = transform().forward();
    const float step = Speed * dt;
    auto* world = engine().system<engine::PhysicsWorld>();
    if (world && step > 0)
        if (const auto hit = world->raycast(from, dir, step, HitMask)) {
            // Set before the receiver is called, so that an update before the object is gone
            // cannot deliver a second hit.
            done_ = true;
            transform().setPosition(hit->point);
            if (hit->gameObject)
                if (auto* receiver = hit->gameObject->getComponent<HitReceiver>())
                    receiver->OnHit(*hit, {start_, dir, Damage, HitForce});
            engine().destroy(gameObject());
            return;
        }
    transform().setPosition(from + dir * step);
    // Checked after the ray, so a hit in the last frame of the lifetime still counts.
    if (age_ >= LifeTime) {
        done_ = true;
        engine().destroy(gameObject());
    }
}

}  // namespace game

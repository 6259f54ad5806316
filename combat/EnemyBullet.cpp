/*
 * Settles the bullet's whole effect in start(): it picks a direction, casts one ray, damages a
 * DamageManager on the object met, removes the bullet and leaves an impact effect. If the ray
 * meets nothing, start() returns early and the bullet stays in the scene.
 */
#include "combat/EnemyBullet.h"

#include "combat/CombatNames.h"
#include "combat/DamageManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void EnemyBullet::start() {
    positionTmp = transform().position();
    rigidBody = getComponent<engine::Rigidbody>();
    // A bullet at rest (or without a body) flies along its forward axis.
    engine::Vec3 dir = rigidBody ? rigidBody->velocity().normalized() : engine::Vec3{};
    if (dir == engine::Vec3{}) dir = transform().forward();
    auto* world = engine().system<engine::PhysicsWorld>();
    if (!world) return;
    const auto hit = world->raycast(positionTmp, dir, kRange);
    if (!hit || !hit->gameObject) return;
    if (auto* receiver = hit->gameObject->getComponent<DamageManager>())
        receiver->ApplyDamage(kDamage, rigidBody ? rigidBody->velocity() : engine::Vec3{}, nullptr,
                              engine::Vec3::distance(positionTmp, hit->point));
    // The lines below still read this bullet's effect fields, so they rely on destroy() not
    // deleting it at once. A missing template costs only the effect, not the damage or the
    // removal.
    engine().destroy(gameObject());
    const engine::Ref<engine::GameObject>& fx = hit->tag == tag::kPlayer ? BodyHitFX : GroundHitFX;
    if (!fx) return;
    engine::GameObject& copy =
        engine().instantiate(*fx, hit->point, engine::Quat::lookRotation(hit->normal));
    engine().destroy(copy, kFxLifetime);
}

}  // namespace game

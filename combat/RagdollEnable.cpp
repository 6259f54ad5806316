/*
 * Turns an animated body into a simulated one. start gathers the parts into two lists, and
 * EnableDeath frees whatever those lists hold, so a call before start finds no gathered parts to
 * change. EnableRagdoll is the fuller path: it clears the root's animator and colliders out of the
 * way and then goes through EnableDeath. reflect makes both callable by name.
 */
#include "combat/RagdollEnable.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace game {

void RagdollEnable::reflect(engine::Reflector<RagdollEnable>& r) {
    r.method("EnableRagdoll", &RagdollEnable::EnableRagdoll)
        .method("EnableDeath", &RagdollEnable::EnableDeath);
}

void RagdollEnable::start() {
    rigColliders.clear();
    rigRigidbodies.clear();
    for (engine::Collider* c : gameObject().getComponentsInChildren<engine::Collider>(true))
        rigColliders.emplace_back(c);
    for (engine::Rigidbody* b : gameObject().getComponentsInChildren<engine::Rigidbody>(true))
        rigRigidbodies.emplace_back(b);
}

void RagdollEnable::EnableRagdoll() {
    // Stopped before the bodies are freed, so that animation does not go on posing parts that
    // physics is to move.
    if (auto* animator = getComponent<engine::Animator>()) animator->setEnabled(false);
    // Off at once, so that the ragdoll's parts do not start inside them; gone at the frame's end.
    if (auto* sphere = getComponent<engine::SphereCollider>()) {
        sphere->setEnabled(false);
        engine().destroy(*sphere);
    }
    if (auto* capsule = getComponent<engine::CapsuleCollider>()) {
        capsule->setEnabled(false);
        engine().destroy(*capsule);
    }
    EnableDeath();
}

void RagdollEnable::EnableDeath() {
    for (const auto& b : rigRigidbodies)
        if (b) b->setIsKinematic(false);
    for (const auto& c : rigColliders)
        if (c) c->setIsTrigger(false);
    gameObject().setParent(nullptr, true);
}

}  // namespace game

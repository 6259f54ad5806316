/*
 * Gives a casing a timed life: switching it on schedules DeactiveCasing, which resets the pose and
 * switches the object off. Switching off by whatever path resets the pose and cancels the pending
 * call, so a reused casing gets its full time.
 */
#include "combat/BulletCasing_Destroyer.h"

#include "combat/FPSPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void BulletCasing_Destroyer::reflect(engine::Reflector<BulletCasing_Destroyer>& r) {
    // invoke and cancelInvoke refer to the method by this name.
    r.method("DeactiveCasing", &BulletCasing_Destroyer::DeactiveCasing);
}

void BulletCasing_Destroyer::onEnable() {
    invoke("DeactiveCasing", kLifetime);
    if (auto* body = getComponent<engine::Rigidbody>()) {
        body->setSleepDelay(kSleepDelay);
        body->setSleepSpeeds(kRestSpeed, kRestSpin);
    }
}

void BulletCasing_Destroyer::onDisable() {
    resetPose();
    cancelInvoke("DeactiveCasing");
}

void BulletCasing_Destroyer::onCollisionEnter(const engine::Collision& c) {
    if (!c.gameObject || c.gameObject->layer() == layer::kPlayer || shellSounds.empty())
        return;
    engine::AudioSystem* audio = engine().system<engine::AudioSystem>();
    if (!audio) return;
    const auto& clip = shellSounds[size_t(random().range(0, int(shellSounds.size())))];
    audio->playClipAtPoint(clip, c.gameObject->transform().position());
}

void BulletCasing_Destroyer::resetPose() {
    engine::Transform& t = transform();
    t.setPosition(engine::Vec3{});
    // The local values are set last and decide: under a parent the casing ends at the parent's
    // pose, without one at the world origin.
    t.setLocalPosition(engine::Vec3{});
    t.setRotation(engine::Quat::identity());
    t.setLocalRotation(engine::Quat::identity());
}

void BulletCasing_Destroyer::DeactiveCasing() {
    resetPose();
    gameObject().setActive(false);
}

}  // namespace game

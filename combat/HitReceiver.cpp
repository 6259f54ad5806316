/*
 * Links a struck collider to the root of its body and plays the hit sound and particles at the
 * point struck. Derived receivers do their own work first, then call the base OnHit() for these
 * effects.
 */
#include "combat/HitReceiver.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void HitReceiver::awake() {
    if (RootObject) return;
    engine::GameObject* root = &gameObject();
    // An object without a parent skips the loop and becomes its own root.
    while (root->parent())
        root = root->parent();
    RootObject = root;
}

void HitReceiver::OnHit(const engine::RaycastHit& hit, const Bullet& /*bullet*/) {
    HitReaction(hit);
}

void HitReceiver::HitReaction(const engine::RaycastHit& hit) {
    if (HitSound)
        if (auto* audio = engine().system<engine::AudioSystem>())
            audio->playClipAtPoint(HitSound, hit.point, HitSoundVolume);
    if (engine::ParticleSystem* burst = HitParticles.get()) {
        burst->transform().setPosition(hit.point);
        // The emission rate doubles as the particle count, rounded to the nearest whole number.
        burst->emit(int(std::lround(burst->rateOverTime)));
    }
}

}  // namespace game

/*
 * Counts damage down to a single break, then keeps a timed routine running over the remains.
 * ApplyDamage may be called again after the break, but the broken flag keeps breakApart from
 * running twice. The object itself stays after its model and collider are switched off, so the
 * sound and particles can play out until watchBroken destroys it.
 */
#include "combat/BreakableObject.h"

#include <cmath>

#include "combat/PropDamage.h"
#include "combat/StuckObjects.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"

namespace game {

void BreakableObject::reflect(engine::Reflector<BreakableObject>& r) {
    r.field("hitPoints", &BreakableObject::hitPoints)
        .method("ApplyDamage", &BreakableObject::ApplyDamage);
}

void BreakableObject::awake() {
    myTransform = &gameObject();
    if (!breakParticles) breakParticles = getComponent<engine::ParticleSystem>();
}

void BreakableObject::ApplyDamage(float damage) {
    if (!props::usableDamage(*this, damage, warnedDamage_)) return;
    hitPoints -= damage;
    if (hitPoints <= 0 && !broken) breakApart();
}

void BreakableObject::breakApart() {
    // The burst is the rate rounded to the nearest whole number, so 29.6 emits 30 particles.
    if (engine::ParticleSystem* p = breakParticles.get())
        p->emit(int(std::lround(p->rateOverTime)));
    if (auto* audio = getComponent<engine::AudioSource>()) {
        // The pitch follows the time scale: at 0.5 it lies between 0.475 and 0.5.
        const float ts = time().timeScale();
        audio->pitch = random().range(kMinPitch * ts, ts);
        audio->play();
    }
    if (auto* r = props::modelOf(gameObject())) r->setEnabled(false);
    // Stuck arrows watch this collider and let go once it is off.
    if (auto* c = getComponent<engine::Collider>()) c->setEnabled(false);
    broken = true;
    startRoutine(watchBroken());
}

engine::Routine BreakableObject::watchBroken() {
    // Without break particles the watch never ends: the invisible prop stays, freeing what
    // lands in it.
    for (;;) {
        // The wait comes first, so the particle count is read only after the burst has had 0.1 s.
        co_await engine::WaitSeconds{kWatchInterval};
        freeStuckObjects(gameObject());
        const engine::ParticleSystem* p = breakParticles.get();
        if (p && p->particleCount() == 0) {
            engine().destroy(gameObject());
            co_return;
        }
    }
}

}  // namespace game

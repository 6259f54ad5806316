/*
 * Turns weapon hits and shots into effects, sounds and marks. A hit's tag selects a row of the
 * surface table, which gives the effect object to move to the hit point, the sound lists, and
 * whether the burst is thrown along the given direction. ImpactEffects also passes metal, flesh
 * and objective hits to handlers before it plays the effect and the sound. BulletMarks works
 * separately from a raycast hit, hanging a pooled mark on the object struck. Effect objects are
 * shared and reused, and the chosen sound and throw setting stay in fields from one hit to the
 * next.
 */
#include "combat/WeaponEffects.h"

#include <algorithm>

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/FadeOutDecals.h"
#include "combat/Hit_Body.h"
#include "combat/PlayAudioAtPos.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "combat/YoltObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/Collider.h"

namespace game {

engine::ClassWide<engine::Ref<WeaponEffects>> WeaponEffects::Instance;

namespace {

/// The surface table: effect object, whether particles fly along the hit, the sound lists.
struct Surface {
    engine::Ref<engine::GameObject> WeaponEffects::*effect;
    int rotate;  ///< 1 along the hit, 0 not, -1 as the previous hit
    WeaponEffects::Clips WeaponEffects::*bullet;
    WeaponEffects::Clips WeaponEffects::*melee;
};

// Returns member pointers, so the table needs no instance; ImpactEffects applies them to itself.
// Dirt borrows the default sound lists, glass and water use one list for bullets and melee alike,
// and an unlisted tag gets the metal effect, not thrown, with the default sounds.
Surface surfaceFor(std::string_view tag) {
    using W = WeaponEffects;
    if (tag == tag::kWood)
        return {&W::woodImpact, 1, &W::woodImpactSounds, &W::woodImpactSoundsMelee};
    if (tag == tag::kStone)
        return {&W::stoneImpact, 1, &W::stoneImpactSounds, &W::stoneImpactSoundsMelee};
    if (tag == tag::kDirt)
        return {&W::dirtImpact, 1, &W::defaultImpactSounds, &W::defaultImpactSoundsMelee};
    if (tag == tag::kMetal)
        return {&W::metalImpact, 1, &W::metalImpactSounds, &W::metalImpactSoundsMelee};
    if (tag == tag::kGlass)
        return {&W::glassImpact, 0, &W::glassImpactSounds, &W::glassImpactSounds};
    if (tag == tag::kWater)
        return {&W::waterImpact, 0, &W::waterImpactSounds, &W::waterImpactSounds};
    if (tag == tag::kFlesh)
        return {&W::fleshImpact, -1, &W::fleshImpactSounds, &W::fleshImpactSoundsMelee};
    return {&W::metalImpact, 0, &W::defaultImpactSounds, &W::defaultImpactSoundsMelee};
}

}  // namespace

void WeaponEffects::reflect(engine::Reflector<WeaponEffects>& r) {
    r.field("RunLoop", &WeaponEffects::RunLoop);
}

// Without a player instance the weapon and walker references stay null, which is why later methods
// test them before use.
void WeaponEffects::start() {
    Instance = this;
    weaponObj = &gameObject();
    if (FPSPlayer::Instance) {
        PlayerWeaponsComponent = gameObject().getComponentInChildren<PlayerWeapons>(true);
        if (CameraControl* cc = CameraControl::ofMainCamera(engine()); cc && cc->playerObj)
            FPSWalkerComponent = cc->playerObj->getComponent<FPSRigidBodyWalker>();
    }
    activeParticles.resize(kParticleBuffer);
}

// The emission rate serves as a burst size here, not as an amount per second: a rate of 12.3 emits
// 12 particles at once.
void WeaponEffects::emitRounded(engine::ParticleSystem& p) const {
    p.emit(engine::mathf::roundToInt(p.rateOverTime));
}

bool WeaponEffects::ImpactEffects(engine::Collider* hitcol, const engine::Vec3& hitPoint,
                                  bool NpcAttack, bool meleeAttack, const engine::Vec3& rayNormal) {
    // Looked up again at each hit because the current weapon can change between hits; the volume
    // choice below reads it.
    if (FPSPlayer::Instance && PlayerWeaponsComponent)
        WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    const std::string_view tag = hitcol ? std::string_view(hitcol->gameObject().tag()) : "";
    const Surface s = surfaceFor(tag);
    impactObj = this->*s.effect;
    // A row of -1 leaves the flag alone, so a flesh hit after wood is thrown and one after glass
    // is not.
    if (s.rotate >= 0) rotateParticle = s.rotate == 1;
    engine::GameObject* obj = hitcol ? &hitcol->gameObject() : nullptr;
    if (obj && tag == tag::kMetal) wearCar(*obj);
    pickSound(this->*(meleeAttack ? s.melee : s.bullet));
    if (obj && tag == tag::kFlesh) {
        if (obj->name() == object::kScientist) scientistHit(*obj);
        if (FPSPlayer::Instance)
            if (Hit_Body* part = obj->getComponent<Hit_Body>()) {
                // The object's name alone separates a head hit from a body hit; flesh without a
                // Hit_Body gets neither and still shows its effect.
                if (obj->name() == soldier::kHead)
                    headHit(*part, *obj);
                else
                    bodyHit(*part, *obj);
            }
    }
    if (obj) objectiveModelHit(*obj);

    // Position comes before emission, so the burst starts at this hit and not where the shared
    // object was last left.
    if (engine::GameObject* fx = impactObj.get()) {
        fx->setActive(true);
        fx->transform().setPosition(hitPoint);
        for (size_t i = 0; i < fx->childCount(); ++i)
            if (auto* p = fx->child(i)->getComponent<engine::ParticleSystem>()) {
                partSys = p;
                EmitRotatedParticle(*p, rayNormal);
            }
    }

    float volume = 1;
    const WeaponBehavior* w = WeaponBehaviorComponent.get();
    // Each call plays its own clip, so a weapon firing several projectiles is turned down to 0.2
    // per hit to keep the sum bearable. NPC hits keep full volume whatever the player holds.
    if (FPSPlayer::Instance && w && !NpcAttack)
        volume = w->meleeActive ? 1 : w->projectileCount >= 2 ? 0.2f : w->semiAuto ? 1 : 0.8f;
    hitVolumeAmt = volume;
    if (hitSound)
        PlayAudioAtPos::PlayClipAt(hitSound, hitPoint, volume, 1, 1, kHitSoundMinDistance,
                                   kHitSoundMaxDistance);
    return true;
}

// The first entry decides for the whole list: if it is null, the list counts as empty even when
// later entries hold clips.
void WeaponEffects::pickSound(const Clips& sounds) {
    if (sounds.empty() || !sounds.front()) return;  // an empty list keeps the last clip
    // A gap further down the list keeps the last clip too, rather than silencing this hit.
    if (const Clip& c = sounds[size_t(random().range(0, int(sounds.size())))]) hitSound = c;
}

void WeaponEffects::EmitRotatedParticle(engine::ParticleSystem& p, const engine::Vec3& direction) {
    const int rate = engine::mathf::roundToInt(p.rateOverTime);
    p.emit(rate);
    if (!rotateParticle) return;
    // The new particles are the last ones; they are thrown in place, so that an emitter
    // holding more than a read-back's worth keeps them all and throws the new ones.
    const int c = p.particleCount();
    numParticlesAlive = c;
    const float start = p.startSpeed.max;
    // With 50 particles alive and a rate of 12, indices 49 down to 38 are thrown. The test against
    // 0 covers a system that holds fewer particles than were asked for.
    for (int i = c - 1; i > c - 1 - rate && i >= 0; --i) {
        // About half the particles lag and half run ahead, which spreads the burst: with a start
        // speed of 10 the first group gets 1 to 10, the second 12.5 to 17.5.
        const float speed =
            random().value() > 0.5f
                ? start * engine::mathf::clamp(random().value(), 0.1f, 1.0f)
                : start + start * engine::mathf::clamp(random().value(), 0.25f, 0.75f);
        randvel = speed;
        p.setParticleVelocity(i, direction * speed);
    }
}

// Stone has no melee list and falls through to the dirt one; glass shares a single list between
// both kinds of hit.
const std::vector<int>& WeaponEffects::marksFor(std::string_view tag, bool melee) const {
    if (melee) {
        if (tag == tag::kMetal) return metalMarksMeleeID;
        if (tag == tag::kWood) return woodMarksMeleeID;
        if (tag == tag::kGlass) return glassMarksID;
        return dirtMarksMeleeID;
    }
    if (tag == tag::kMetal) return metalMarksID;
    if (tag == tag::kWood) return woodMarksID;
    if (tag == tag::kGlass) return glassMarksID;
    if (tag == tag::kStone) return stoneMarksID;
    return dirtMarksID;
}

void WeaponEffects::BulletMarks(const engine::RaycastHit& hit, bool meleeAttack) {
    if (!hit.collider) return;
    const std::string_view tag = hit.tag;
    const std::vector<int>& ids = marksFor(tag, meleeAttack);
    if (ids.empty()) return;
    markObjID = ids[size_t(random().range(0, int(ids.size())))];
    // marksFor would hand these tags the dirt list, so they must be turned away before anything is
    // taken from the pool.
    for (std::string_view none :
         {tag::kNoHitMark, tag::kPickUp, tag::kFlesh, tag::kUsable, tag::kWater})
        if (tag == none) return;
    YoltObjectPool* pool = YoltObjectPool::instance.get();
    if (!pool) return;
    engine::GameObject* holder = pool->SpawnPooledObj(markObjID, hit.point + hit.normal * kMarkLift,
                                                      engine::Quat::identity());
    if (!holder) return;  // the pool logged it
    engine::GameObject* decal = holder->child(0);
    FadeOutDecals* fade = decal ? decal->getComponent<FadeOutDecals>() : nullptr;
    if (!fade) {
        pool->warnOnce("WeaponEffects: mark entry " + std::to_string(markObjID) +
                       " has no FadeOutDecals on its first child");
        holder->setActive(false);
        return;
    }
    fade->InitializeDecal();
    engine::Transform& d = decal->transform();
    engine::Transform& h = holder->transform();
    engine::Transform& target = hit.collider->gameObject().transform();
    // Detached while the holder is reparented, rescaled and turned, so none of that carries over
    // to the decal; it is attached again below.
    decal->setParent(nullptr);
    d.setRotation(engine::Quat::fromToRotation(engine::Vec3::up(), hit.normal));
    // The mark's designed scale, from its pool entry: the scale it comes back with was set
    // under its last holder (and grown by its last placing), and would drift with every reuse.
    engine::Vec3 decalScale = d.localScale();
    if (const MultiDimensionalPool* e = pool->entry(markObjID); e && e->templateObj)
        if (const engine::GameObject* design = e->templateObj->child(0))
            decalScale = design->transform().localScale();

    // The holder hangs on what was hit, its scale undoing that of what it hangs on.
    holder->setParent(&target.gameObject());
    // A reused holder still carries its last scale, and neither branch below sets one when target
    // and parent are both unscaled.
    h.setLocalScale(engine::Vec3::one());
    h.setRotation(target.rotation());
    // A target scale of (2, 1, 4) gives (0.5, 1, 0.25). A zero axis yields 1 instead of a division
    // by zero.
    auto inverse = [](const engine::Vec3& s) {
        return engine::Vec3{s.x != 0 ? 1 / s.x : 1, s.y != 0 ? 1 / s.y : 1, s.z != 0 ? 1 / s.z : 1};
    };
    const engine::Transform* up = target.parent();
    // The null test sends a root object into the first branch, so the parent is read only when
    // there is one.
    if (target.localScale() != engine::Vec3::one() || !up)
        h.setLocalScale(inverse(target.localScale()));
    else if (up->localScale() != engine::Vec3::one())
        h.setLocalScale(inverse(up->localScale()));

    decal->setParent(holder);
    engine::Vec3 scale = decalScale;
    if (!meleeAttack) {
        // One draw serves both x and z, so a mark of equal sides keeps them equal: 0.1 turns (1,
        // 1, 1) into (1.1, 1, 1.1). The y axis lies along the surface normal and is left alone.
        const float grow = random().range(-0.25f, 0.25f);
        scale.x += grow;
        scale.z += grow;
    }
    d.setLocalScale(scale);
    const int turn = meleeAttack ? random().range(-70, 70) : random().range(-50, 50);
    // Turning about the normal varies the look of repeated marks while they stay flat on the
    // surface.
    d.rotateAround(hit.point, hit.normal, float(turn));
}

// There is one explosion object, so a second blast moves it away from the first.
void WeaponEffects::ExplosionEffect(const engine::Vec3& position) {
    explosionObj = explosion;
    engine::GameObject* fx = explosionObj.get();
    if (!fx) return;
    fx->setActive(true);
    fx->transform().setPosition(position);
    for (size_t i = 0; i < fx->childCount(); ++i)
        if (auto* p = fx->child(i)->getComponent<engine::ParticleSystem>()) emitRounded(*p);
}

void WeaponEffects::BulletTracers(const engine::Vec3& direction, const engine::Vec3& position,
                                  float tracerDist, float tracerDistSwim, bool isPlayer) {
    bool thirdPerson = false;
    if (CameraControl* cc = CameraControl::ofMainCamera(engine()))
        thirdPerson = cc->thirdPersonActive;
    // The player's own tracer is used only for the player's shots in first person; in third person
    // those shots use the NPC one.
    tracerParticles = !isPlayer || thirdPerson ? npcTracerParticles : playerTracerParticles;
    // The test looks at the player's walker whoever fired. Bubbles replace the tracer and start
    // behind the given position, while a tracer starts ahead of it.
    if (FPSWalkerComponent && FPSWalkerComponent->holdingBreath) {
        if (engine::ParticleSystem* b = bubbleParticles.get()) {
            b->transform().setPosition(position - direction * tracerDistSwim);
            b->transform().setRotation(
                engine::Quat::fromToRotation(engine::Vec3::forward(), direction));
            emitRounded(*b);
        }
        return;
    }
    engine::ParticleSystem* t = tracerParticles.get();
    if (!t) return;
    t->transform().setPosition(position + direction * tracerDist);
    emitRounded(*t);
    // The newest tracer flies along the shot; the others, however many, fly on unchanged.
    t->setParticleVelocity(t->particleCount() - 1, direction * t->startSpeed.max);
}

}  // namespace game

/*
 * Checks the numbers a blast or a hit is given and applies a blast to one object at a time. The
 * two checks return false for unusable input and use the caller's flag to log it once. The blast
 * functions look up the receiving component on the object itself and do nothing when it is absent.
 * For NPCs, an NpcsHit shared by the calls of one blast decides whether the damage is still due.
 */
#include "combat/PropDamage.h"

#include <algorithm>
#include <cmath>

#include "combat/CharacterDamage.h"
#include "combat/FPSPlayer.h"
#include "combat/LocationDamage.h"
#include "enemies/AIR.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"

namespace game::props {

engine::Renderable* modelOf(engine::GameObject& prop) {
    for (engine::Renderable* r : prop.getComponentsInChildren<engine::Renderable>(true))
        if (!dynamic_cast<engine::ParticleSystem*>(r)) return r;
    return nullptr;
}

bool usableDamage(const engine::Component& prop, float damage, bool& warned) {
    // Infinity is refused as well as NaN; 0 passes as usable.
    if (std::isfinite(damage) && damage >= 0) return true;
    if (!warned)
        prop.log().warning("{0} '{1}': damage {2} refused", prop.className(),
                           prop.gameObject().path(), damage);
    warned = true;
    return false;
}

bool usableRadius(const engine::Component& prop, float radius, bool& warned) {
    if (radius > 0) return true;  // false for NaN too
    if (!warned)
        prop.log().warning("{0} '{1}': blast radius {2}; the blast reaches nothing",
                           prop.className(), prop.gameObject().path(), radius);
    warned = true;
    return false;
}

namespace {

/// The object that stands for the whole NPC: the one carrying its AI, as its body parts name
/// it, else the part's own nearest carrier of `CharacterDamage`.
const engine::GameObject* npcOf(const engine::GameObject& part) {
    // The AI link comes first, so parts that name the same AI give the same object as its root
    // does.
    if (auto* ld = part.getComponent<LocationDamage>(); ld && ld->AIComponent)
        return &ld->AIComponent->gameObject();
    if (auto* cd = part.getComponentInParent<CharacterDamage>(true)) return &cd->gameObject();
    return &part;
}

}  // namespace

// Compares addresses, so a new NpcsHit is needed for each blast; a reused one would spare those
// already hit.
bool NpcsHit::first(const engine::GameObject& part) {
    const engine::GameObject* npc = npcOf(part);
    if (std::find(seen_.begin(), seen_.end(), npc) != seen_.end()) return false;
    seen_.push_back(npc);
    return true;
}

void blastNpc(engine::GameObject& obj, float amount, engine::Transform& source, NpcsHit& hit) {
    auto* cd = obj.getComponent<CharacterDamage>();
    auto* ld = obj.getComponent<LocationDamage>();
    // The receivers are tested first, so that an object without any does not use up its NPC's one
    // hit.
    if ((!cd && !ld) || !hit.first(obj)) return;
    const engine::Vec3 from = source.position();
    if (cd) cd->ApplyDamage(amount, {}, from, &source, false, true, nullptr, 0);
    if (ld) ld->ApplyDamage(amount, {}, from, &source, false, true);
}

void blastPlayer(engine::GameObject& obj, float amount) {
    if (auto* p = obj.getComponent<FPSPlayer>()) p->ApplyDamage(amount, nullptr, false);
}

bool blastPush(engine::GameObject& obj, float force, const engine::Vec3& centre, float radius) {
    auto* rb = obj.getComponent<engine::Rigidbody>();
    if (!rb) return false;
    // Multiplying by the mass cancels the division in an impulse, so light and heavy bodies gain
    // the same speed.
    rb->addExplosionForce(force * rb->mass(), centre, radius, kBlastLift,
                          engine::ForceMode::Impulse);
    return true;
}

}  // namespace game::props

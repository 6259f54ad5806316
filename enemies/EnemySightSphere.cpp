/*
 * Keeps the list of characters inside a soldier's trigger sphere and gives the soldier the first
 * one in view as its target. Trigger events fill and empty trackingTargets, and pickTarget() reads
 * it, called from Tick() for enemy soldiers and from fixedUpdate() for friendly ones. Init() has
 * to run first, since it finds the soldier and its stats above the sphere.
 */
#include "enemies/EnemySightSphere.h"

#include <algorithm>

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

namespace game {

namespace {
using Mission = KillAllEnemies_EnemiesInstantiatingMission;

/// The root of a body part: the object its receiver names, else the soldier above it.
CharacterStats* bodyPartOwner(const engine::GameObject& part) {
    return part.getComponentInParent<CharacterStats>(true);
}
}  // namespace

void EnemySightSphere::Init() {
    enAI = gameObject().getComponentInParent<EnemyAI>(true);
    charStats = gameObject().getComponentInParent<CharacterStats>(true);
}

void EnemySightSphere::Tick() {
    if (const EnemyAI* ai = enAI.get(); ai && !ai->PlayerSoldier) pickTarget();
}

// The PlayerSoldier test is the reverse of the one in Tick(), so a sphere picks through one of the
// two paths, not both.
void EnemySightSphere::fixedUpdate() {
    if (const EnemyAI* ai = enAI.get(); ai && ai->PlayerSoldier && ai->isActiveAndEnabled())
        pickTarget();
}

void EnemySightSphere::pickTarget() {
    EnemyAI* ai = enAI.get();
    const CharacterStats* own = charStats.get();
    if (!ai || !own || ai->target) return;  // a soldier with a target keeps it
    // The sphere's pose is read only once someone is tracked.
    bool posed = false;
    engine::Vec3 forward, here;
    for (const auto& entry : trackingTargets) {
        CharacterStats* c = entry.get();
        // Entries of destroyed characters read as null; they stay in the list and are passed over.
        if (!c) continue;
        if (!posed) {
            const engine::GameObject* parent = gameObject().parent();
            // The view follows the soldier's forward, because the sight object may have a turn of
            // its own.
            forward = parent ? parent->transform().forward() : transform().forward();
            here = transform().position();
            posed = true;
        }
        // List order decides, not distance. With a limit of 50 and the soldier facing +z, a
        // character at (10, 0, 5) is 63 degrees off and skipped, while one at (10, 0, 10) is 45
        // degrees off and taken.
        if (engine::Vec3::angle(forward, c->transform().position() - here) < own->viewAngleLimit) {
            ai->target = c;  // the first in view
            return;
        }
    }
}

// A clone that is not set to detect friendly players senses only in missions with one of the two
// flags below; without a mission it senses nothing.
bool EnemySightSphere::senses() const {
    const EnemyAI* ai = enAI.get();
    if (!ai) return false;
    if (!ai->Clone || ai->DetectFriendlyPlayer) return true;
    const Mission* m = Mission::Instance.get();
    return m && (m->NormalSniperLevel || m->PlayerDamagelevel);
}

// Reads enAI without a check, so callers must have passed senses() first.
CharacterStats* EnemySightSphere::characterOf(engine::Collider& other) const {
    const engine::GameObject& obj = other.gameObject();
    if (enAI->PlayerSoldier)
        return obj.getComponent(soldier::kHitBodyClass) ? bodyPartOwner(obj) : nullptr;
    return obj.getComponent<CharacterStats>();
}

bool EnemySightSphere::tracked(const CharacterStats* c) const {
    return std::any_of(trackingTargets.begin(), trackingTargets.end(),
                       [c](const auto& t) { return t.get() == c; });
}

// Removing one entry is enough, because additions are checked with tracked().
void EnemySightSphere::forget(const CharacterStats* c) {
    auto it = std::find_if(trackingTargets.begin(), trackingTargets.end(),
                           [c](const auto& t) { return t.get() == c; });
    if (it != trackingTargets.end()) trackingTargets.erase(it);
}

void EnemySightSphere::onTriggerEnter(engine::Collider& other) {
    // This branch comes before senses() and the team test, so neither can keep the hostage out of
    // the list.
    if (const Mission* m = Mission::Instance.get(); m && m->MeeleAttacklevel) {
        const engine::GameObject& obj = other.gameObject();
        if (obj.name() != soldier::kHostage) return;  // melee missions watch the hostage alone
        CharacterStats* h = obj.getComponent<CharacterStats>();
        if (h && !tracked(h)) trackingTargets.emplace_back(h);
        return;
    }
    if (!senses()) return;
    CharacterStats* c = characterOf(other);
    const CharacterStats* own = charStats.get();
    // The parts of one soldier all lead to the same record, so tracked() keeps the second collider
    // from adding it again. Without own stats no team is compared.
    if (!c || (own && c->team == own->team) || tracked(c)) return;
    trackingTargets.emplace_back(c);
}

void EnemySightSphere::onTriggerExit(engine::Collider& other) {
    if (!senses()) return;
    CharacterStats* c = characterOf(other);
    if (!c || !tracked(c)) return;
    const CharacterStats* own = charStats.get();
    if (enAI->PlayerSoldier && own && c->team == own->team) return;
    forget(c);
}

// Both steps matter: clearing only the target would let the next pick choose the same soldier from
// the list again.
void EnemySightSphere::RemoveFromPlayerSoldier(engine::GameObject* other) {
    if (!other || !other->getComponent(soldier::kHitBodyClass)) return;
    if (CharacterStats* victim = bodyPartOwner(*other)) forget(victim);
    if (EnemyAI* ai = enAI.get()) ai->target = nullptr;
}

}  // namespace game

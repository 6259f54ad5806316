/*
 * Takes damage for the rig from several kinds of hit and turns the fatal one into a single death
 * sequence. The ApplyDamage overloads first refuse negative damage and lower the bar; the ones
 * that carry a push then record the hit in takeHit, while the plain one subtracts directly. Both
 * ways end in dieOnce, where copyPose reads the recorded push and object to shove the matching
 * part of the dead body.
 */
#include "combat/DamageManager.h"

#include "combat/Gun.h"
#include "combat/GunHanddle.h"
#include "combat/PainFade.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

// Climbs to the topmost ancestor before searching, so a hit on a deeply nested part still finds a
// receiver elsewhere in the same hierarchy.
DamageManager* DamageManager::below(engine::GameObject& part) {
    engine::GameObject* root = &part;
    while (root->parent())
        root = root->parent();
    return root->getComponentInChildren<DamageManager>(true);
}

// The product is cut to a whole number: damage 25 with `mult` 1.5 gives 37, not 37.5.
bool DamageManager::TakeKitHit(HitReceiver& receiver, float mult, const engine::RaycastHit& hit,
                               const HitReceiver::Bullet& bullet) {
    return ApplyDamage(int(mult * bullet.damage), bullet.forward * bullet.hitForce,
                       &receiver.gameObject(),
                       engine::Vec3::distance(bullet.startPosition, hit.point), receiver.Suffix);
}

void DamageManager::AfterDead(int /*suffix*/) {}

// A negative amount would be subtracted and so heal: -20 would take 100 hit points to 120. Zero
// passes and counts as a hit.
bool DamageManager::refused(int damage) {
    if (damage >= 0) return false;
    if (!warnedDamage_) {
        warnedDamage_ = true;
        log().warning("DamageManager on '{0}': negative damage {1} refused", gameObject().name(),
                      damage);
    }
    return true;
}

void DamageManager::lowerBar(int damage) {
    if (!HealthBar) return;
    if (auto* bar = HealthBar->getComponent<engine::Slider>())
        bar->setValue(bar->value() - float(damage));
}

// The overlay object is shown before the fade is checked, because a component on an inactive
// object does not count as active and its fade would be skipped.
void DamageManager::pain() {
    if (!HealthBar) return;
    if (painFadeObj) painFadeObj->setActive(true);
    if (PainFade* fade = painFadeComponent.get(); fade && fade->isActiveAndEnabled())
        fade->startRoutine(fade->FadeIn(PainColor, kPainFadeTime));
}

bool DamageManager::ApplyDamage(int damage, const engine::Vec3& velosity, engine::GameObject* hit,
                                float distance) {
    if (refused(damage)) return hp < 1;
    lowerBar(damage);
    // This hit names no part, so the part number of the previous hit is passed back in and stays.
    return takeHit(damage, velosity, hit, distance, deadsuffix);
}

bool DamageManager::ApplyDamage(int damage) {
    if (refused(damage)) return hp <= 0;
    lowerBar(damage);
    if (HealthBar) {
        if (SoundEffectsHelper* sound = SoundEffectsHelper::Instance.get())
            sound->SniperHitSoundEffect();
        pain();
    }
    // Checked after the bar and pain, so a dead rig still shows the hit but its hit points stay
    // put.
    if (hp < 1) return true;
    hp -= damage;
    if (hp <= 0) {
        if (SoundEffectsHelper* sound = SoundEffectsHelper::Instance.get()) sound->Die2Effect();
        dieOnce();
    }
    return hp <= 0;
}

bool DamageManager::ApplyDamage(int damage, const engine::Vec3& velosity, engine::GameObject* hit,
                                float distance, int suffix) {
    if (refused(damage)) return hp < 1;
    lowerBar(damage);
    pain();
    return takeHit(damage, velosity, hit, distance, suffix);
}

bool DamageManager::takeHit(int damage, const engine::Vec3& velosity, engine::GameObject* hit,
                            float distance, int suffix) {
    if (hp < 1) return true;
    // Recorded before the hit points fall, since dieOnce runs inside this call and needs this
    // hit's push, object and part number.
    hitvelocity = velosity;
    hitobject = hit;
    deadsuffix = suffix;
    gameObject().sendMessage(kOnHitName, {}, engine::Receiver::Optional);
    distancedamage = distance;
    hp -= damage;
    if (hp <= 0) dieOnce();
    return hp < 1;
}

void DamageManager::dieOnce() {
    if (died_) return;
    // Set before anything else, so a hit that arrives while the steps below run cannot start a
    // second death.
    died_ = true;
    for (auto& obj : DeactiveObj)
        if (obj) obj->setActive(false);
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameOverFunc();
    // Empty entries are dropped first, so the random pick cannot land on a missing template.
    std::vector<engine::GameObject*> bodies;
    for (auto& b : deadbody)
        if (b) bodies.push_back(b.get());
    if (!deadbody.empty() && bodies.empty())
        log().warning("DamageManager on '{0}': its dead bodies are missing", gameObject().name());
    if (!bodies.empty()) {
        engine::GameObject* pick = bodies[size_t(random().range(0, int(bodies.size())))];
        const engine::Transform& t = transform();
        engine::GameObject& dead = engine().instantiate(*pick, t.position(), t.rotation());
        // Must happen while the rig still exists; its removal is delayed by `kRemoveDelay`.
        copyPose(dead, gameObject());
        engine().destroy(dead, DeadBodyLifeTime);
    }
    if (auto* set = getComponent<GunHanddle>(); set && !set->Guns.empty() && set->Guns.front())
        if (auto* a = set->Guns.front()->getComponent<engine::Animator>()) a->play(kHideState);
    engine().destroy(gameObject(), kRemoveDelay);
    if (!IsPlayer) AfterDead(deadsuffix);
}

// Works from parent to child, because moving a parent later would shift children already placed.
// Parts pair by name, the first match winning; a body part without a partner keeps its template
// pose, along with everything below it.
void DamageManager::copyPose(engine::GameObject& dead, engine::GameObject& live) {
    dead.transform().setPosition(live.transform().position());
    dead.transform().setRotation(live.transform().rotation());
    for (size_t i = 0; i < dead.childCount(); ++i) {
        engine::GameObject* part = dead.child(i);
        engine::GameObject* match = nullptr;
        for (size_t j = 0; j < live.childCount() && !match; ++j)
            if (live.child(j)->name() == part->name()) match = live.child(j);
        if (!match) continue;
        for (size_t j = 0; j < match->childCount(); ++j)
            if (engine::GameObject* fx = match->child(j); fx->name() == kFxName) {
                // Moved rather than copied, so the effects outlive the rig and go when the body
                // does.
                fx->setParent(part);
                break;
            }
        copyPose(*part, *match);
        // Compared by name because the object hit belongs to the live rig and `part` to the new
        // body.
        if (hitobject && part->name() == hitobject->name())
            if (auto* body = part->getComponent<engine::Rigidbody>())
                body->addForce(hitvelocity, engine::ForceMode::Impulse);
    }
}

}  // namespace game

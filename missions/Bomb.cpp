/*
 * Counts a bomb down on the HUD and sets it off once. A repeating call lowers the time, while
 * update watches it, shows it and starts the blast when it runs out. The blast queries two spheres
 * around the bomb: soldiers in one go through the kill steps, and objects in the other are hurt or
 * broken by what they carry. It then advances the mission, switches the bomb off and plays the
 * effects. The HUD, player, effects and sound are looked up when needed, and the bomb works
 * without them.
 */
#include "missions/Bomb.h"

#include <cmath>
#include <string>
#include <vector>

#include "combat/FPSPlayer.h"
#include "combat/RagdollEnable.h"
#include "combat/WeaponEffects.h"
#include "enemies/AlliesBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyNames.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"
#include "missions/ModelDestroy.h"
#include "missions/PointCollision.h"
#include "missions/PointsCollection.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

namespace {

CharacterStats* playerStats() {
    FPSPlayer* p = FPSPlayer::Instance.get();
    return p ? p->getComponent<CharacterStats>() : nullptr;
}

engine::Text* timerText() {
    ButtonController* hud = ButtonController::Instance.get();
    engine::GameObject* t = hud ? hud->BombRemainingTime.get() : nullptr;
    return t ? t->getComponent<engine::Text>() : nullptr;
}

/// Each object once, however many of its colliders the sphere met.
void addOnce(std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject& g) {
    for (const auto& r : list)
        if (r.get() == &g) return;
    list.emplace_back(&g);
}

}  // namespace

void Bomb::reflect(engine::Reflector<Bomb>& r) {
    // The repeating call finds decreaseTimeRemaining by this name.
    r.method(kDecrease, &Bomb::decreaseTimeRemaining).field("timeRemaining", &Bomb::timeRemaining);
}

// The panel is the parent of the time's text object, so hiding it hides whatever else stands
// around the number.
engine::GameObject* Bomb::timerPanel() const {
    ButtonController* hud = ButtonController::Instance.get();
    engine::GameObject* t = hud ? hud->BombRemainingTime.get() : nullptr;
    return t ? t->parent() : nullptr;
}

void Bomb::start() {
    // A NaN is never <= 0, so the bomb would tick forever without going off.
    if (std::isnan(timeRemaining)) {
        log().warning("{0}: the bomb's time is not a number; {1} s", gameObject().name(),
                      kDefaultTime);
        timeRemaining = kDefaultTime;
    }
    if (engine::GameObject* panel = timerPanel())
        panel->setActive(true);
    else
        log().warning("{0}: no HUD timer for the bomb; it counts unseen", gameObject().name());
    invokeRepeating(kDecrease, kTick, kTick);
}

void Bomb::decreaseTimeRemaining() {
    timeRemaining -= 1;
}

void Bomb::update() {
    // At or below 0, not exactly 0: a time that is not whole, or negative, still goes off.
    if (!blasted_ && timeRemaining <= 0) {
        log().info("BeforeIncrement Index: {0}", int(PointsCollection::Index));
        if (engine::GameObject* panel = timerPanel()) panel->setActive(false);
        blasted_ = true;
        cancelInvoke(kDecrease);
        blast();
        return;
    }
    if (engine::Text* text = timerText())
        text->text = std::to_string(int(std::max(0.f, timeRemaining)));
}

void Bomb::blast() {
    // Taken once at the top, so the kills, the hits and the explosion effect share one centre even
    // after the object is switched off.
    const engine::Vec3 at = transform().position();
    killSoldiers(at);
    hitClose(at);
    // Guards only the mission's progress: the index goes up by one before the waypoint point is
    // told to move on.
    if (OnlyOnce) {
        OnlyOnce = false;
        if (TickObj) TickObj->setActive(true);
        PointsCollection::Index = PointsCollection::Index + 1;
        if (PointCollision* point = PointCollision::Instance.get())
            point->NextObjAfterTimeBomb();
        else
            log().warning("{0}: no waypoint chain point to advance", gameObject().name());
    }
    // A bomb without a holder takes its own object off.
    engine::GameObject* holder = gameObject().parent();
    (holder ? *holder : gameObject()).setActive(false);
    if (WeaponEffects* fx = WeaponEffects::Instance.get()) fx->ExplosionEffect(at);
    if (SoundEffectsHelper* sound = SoundEffectsHelper::Instance.get()) sound->Destroy1Effect();
}

void Bomb::killSoldiers(const engine::Vec3& at) {
    const auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return;
    // Each soldier once, however many colliders it has; the dead stay as they lie.
    std::vector<engine::Ref<engine::GameObject>> soldiers;
    // The list is completed before any step runs, because the steps change the soldiers and could
    // disturb a query still being walked.
    for (engine::Collider* c : physics->overlapSphere(at, kKillReach)) {
        engine::GameObject& g = c->gameObject();
        const CharacterStats* stats = g.getComponent<CharacterStats>();
        // Needs both the soldier layer and stats; other objects are left to hitClose.
        if (g.layer() != soldier::kLayer || !stats || stats->dead || stats->killed()) continue;
        addOnce(soldiers, g);
    }
    ReportSoldierKill::Options row = ReportSoldierKill::timeBomb(playerStats());
    using K = ReportSoldierKill;
    // The head hit box goes right after the first alert, before the victim leaves the dog.
    static constexpr int kOrder[] = {K::kAlert,      K::kSwapColliders, K::kLeaveDog, K::kCount,
                                     K::kShowPickup, K::kLeaveManager,  K::kDeath};
    // One soldier goes through all the steps before the next begins. The reference is read again
    // before each step, so a soldier destroyed by one step skips the rest.
    for (const auto& ref : soldiers)
        for (int step : kOrder)
            if (engine::GameObject* g = ref.get()) K::runStep(step, *g, row);
}

void Bomb::hitClose(const engine::Vec3& at) {
    const auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return;
    // Held as references because damage to one object can destroy another further down the list,
    // which then reads as null and is skipped.
    std::vector<engine::Ref<engine::GameObject>> close;
    for (engine::Collider* c : physics->overlapSphere(at, kCloseReach))
        addOnce(close, c->gameObject());
    CharacterStats* player = playerStats();
    for (const auto& ref : close) {
        engine::GameObject* g = ref.get();
        if (!g) continue;
        // The first match wins, so the order matters. The player has to come before the stats
        // test, since it can carry CharacterStats too and would then get a health of -1 in place
        // of the fixed damage.
        if (auto* fps = g->getComponent<FPSPlayer>()) {
            fps->ApplyDamage(kPlayerDamage);
        } else if (auto* stats = g->getComponent<CharacterStats>()) {
            // The alert goes out while the victim's health is still untouched. The player passed
            // along is null when there is none.
            if (auto* allies = g->getComponent<AlliesBehavior>())
                allies->AlertEveryoneInsideRangeTowardsPlayer(kAlertRange, player);
            stats->health = -1;
        } else if (auto* model = g->getComponent<ModelDestroy>()) {
            // An object that is inactive by the time its turn comes is left alone.
            if (g->activeInHierarchy()) model->DestroyModel();
        } else if (auto* body = g->getComponent<RagdollEnable>()) {
            body->EnableRagdoll();
        }
    }
}

}  // namespace game

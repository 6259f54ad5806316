/*
 * Moves a mission along its waypoint chain. A player contact leads to MainFunctionality, which
 * raises the class-wide PointsCollection::Index and, from the new value, shows the next point,
 * schedules a bomb, frees hostages or ends the chain. A shot objective enters through
 * BulletHitObjective instead and raises the same index. Later steps (hiding the panel, showing the
 * bomb, completing the level) are invoked by name after a delay, and must still run once the point
 * has switched itself off.
 */
#include "missions/PointCollision.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "missions/ButtonController.h"
#include "missions/EnemyCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"
#include "missions/ObjectiveMarkers.h"
#include "missions/PointsCollection.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

engine::ClassWide<engine::Ref<PointCollision>> PointCollision::Instance;
engine::ClassWide<engine::Ref<engine::GameObject>> PointCollision::NextObj;

namespace {

constexpr std::string_view kPlayerTag = "Player";

// The expected nesting is chain object, leg, point, so the chain is looked up on the grandparent.
// Null when either level or the component is missing, which the caller takes as a point outside a
// chain.
PointsCollection* chainOf(const engine::GameObject& point) {
    const engine::GameObject* parent = point.parent();
    engine::GameObject* grand = parent ? parent->parent() : nullptr;
    return grand ? grand->getComponent<PointsCollection>() : nullptr;
}

}  // namespace

void PointCollision::reflect(engine::Reflector<PointCollision>& r) {
    using P = PointCollision;
    // The delayed calls below go by these names, so a method passed to invoke has to stay
    // registered under the same string.
    r.method(method::kDisableObjPanel, &P::Disable_Obj_Panel)
        .method(kActiveBomb, &P::ActiveBomb)
        .method(method::kLevelComplete, &P::LevelComplete)
        .method(kReturnToPreviousAnimation, &P::ReturnToPreviousAnimation)
        .method("MainFunctionality", &P::MainFunctionality)
        .method("BulletHitObjective", &P::BulletHitObjective)
        .method("NextObjAfterTimeBomb", &P::NextObjAfterTimeBomb);
}

engine::GameObject* PointCollision::panel() const {
    return objectivePanelOf(Objective_Which_Is_Completed.get());
}

void PointCollision::showPanel(size_t child) {
    engine::GameObject* entry = Objective_Which_Is_Completed.get();
    if (!entry) {
        log().warning("{0}: no objective panel entry to show", gameObject().name());
        return;
    }
    if (engine::GameObject* p = panel()) p->setActive(true);
    if (engine::GameObject* c = entry->child(child)) c->setActive(true);
}

// An unset point leaves PointsCollection::Object on the earlier point, so the current point is
// replaced only by one that was really switched on.
bool PointCollision::makeCurrent(engine::GameObject* point) {
    if (!point) return false;
    point->setActive(true);
    PointsCollection::Object = point;
    return true;
}

void PointCollision::onTriggerEnter(engine::Collider& other) {
    // A point already passed ignores the rest of the rig's contacts of this step.
    if (!gameObject().activeSelf()) return;
    if (other.gameObject().tag() == kPlayerTag) MainFunctionality(&other.gameObject());
}

void PointCollision::MainFunctionality(engine::GameObject*) {
    // The index is raised first and then names the next point. With three points, reaching the
    // first gives 1 and shows Points[1]; reaching the third gives 3, which is past the end, so the
    // chain finishes.
    PointsCollection::Index = PointsCollection::Index + 1;
    PointsCollection* chain = chainOf(gameObject());
    if (!chain) return;  // a point outside a chain only counts
    const int index = PointsCollection::Index;
    const int count = int(chain->Points.size());
    if (index < count) {
        // The chain object's direct children are counted here, not its points: with all points
        // under a single leg the chain ends at the first one, however many Points lists.
        if (chain->gameObject().childCount() >= 2) {
            NextObj = chain->Points[size_t(index)];
            if (Bomb) {
                // NextObj is only remembered in this branch. The point goes on later through
                // NextObjAfterTimeBomb, and until then PointsCollection::Object stays where it
                // was.
                invoke(kActiveBomb, kBombDelay);  // the next point waits for the bomb
            } else {
                showPanel(kNextStep);
                invoke(method::kDisableObjPanel, kStepPanelTime);
                if (!makeCurrent(NextObj.get()))
                    log().warning("{0}: the chain's entry {1} is not set", gameObject().name(),
                                  index);
                if (SoundEffectsHelper* fx = SoundEffectsHelper::Instance.get())
                    fx->HealthPickupSoundEffect();
            }
        } else {
            endChain();
        }
    } else if (!Hostage.empty() && Hostage.front()) {
        // Only the first entry decides: a list whose first hostage is unset ends the chain like an
        // empty one, while unset entries further on are merely skipped.
        freeHostages();
    } else {
        endChain();
    }
    // Comes last, after the calls are scheduled. It also makes onTriggerEnter ignore further
    // contacts with this point.
    gameObject().setActive(false);
}

// The panel goes off after 1 s and the mission completes after 2 s, so the announcement is gone
// before LevelComplete stops time.
void PointCollision::endChain() {
    showPanel(kCompleted);
    invoke(method::kDisableObjPanel, kStepPanelTime);
    invoke(method::kLevelComplete, kCompleteDelay);
    PointsCollection::Brake = true;
}

void PointCollision::freeHostages() {
    invoke(method::kDisableObjPanel, kPanelTime);
    showPanel(kNextStep);
    for (const auto& ref : Hostage) {
        engine::GameObject* h = ref.get();
        if (!h) {
            log().warning("{0}: a hostage entry is not set; skipped", gameObject().name());
            continue;
        }
        if (auto* clip = h->getComponent<engine::Animation>())
            clip->blend(kHostageIdle, kHostageIdleWeight);
        // Detaching keeps the world placement, so the hostage stays where it stood and no longer
        // depends on its old parent being active. The height below is then set on an object
        // without a parent.
        h->setParent(nullptr, true);
        if (h->name() == kGirl) {
            engine::Vec3 p = h->transform().position();
            p.y = kGirlHeight;
            h->transform().setPosition(p);
        }
    }
    const engine::GameObject* entry = Objective_Which_Is_Completed.get();
    const engine::GameObject* list = entry ? entry->parent() : nullptr;
    // Exactly two entries in the panel's list make this point complete the mission itself, and the
    // panel is then hidden after 1 s instead of 2. With another count, completion is left to the
    // enemy counter, which is asked in both cases.
    if (list && list->childCount() == 2) {
        invoke(method::kDisableObjPanel, kStepPanelTime);
        invoke(method::kLevelComplete, kCompleteDelay);
    }
    if (EnemyCount* counter = EnemyCount::Instance.get()) counter->LevelCompleteOrNot();
}

// Each hit raises the index, but ScientistKill lets only the first one show a follow-up point.
// From index 0, the first hit shows the follow-up chain's Points[1]; a second hit makes the index
// 2 and only announces the objective again.
void PointCollision::BulletHitObjective() {
    PointsCollection::Index = PointsCollection::Index + 1;
    engine::GameObject* follow = ForKillingMajor_RefofParent.get();
    if (follow && follow->childCount() >= 1 && ScientistKill) {
        // Cleared before the lookup, so a follow-up that is missing or out of range is logged once
        // and not tried again.
        ScientistKill = false;
        const auto* chain = follow->getComponent<PointsCollection>();
        const int index = PointsCollection::Index;
        if (!chain || index < 0 || index >= int(chain->Points.size()) ||
            !makeCurrent(chain->Points[size_t(index)].get()))
            log().warning("{0}: no follow-up point {1} on {2}", gameObject().name(), index,
                          follow->name());
    }
    showPanel(kCompleted);
    if (auto* particles = getComponent<engine::ParticleSystem>()) engine().destroy(*particles);
    if (engine::GameObject* first = gameObject().child(0))
        if (auto* particles = first->getComponent<engine::ParticleSystem>())
            engine().destroy(*particles);
    PointsCollection::Brake = true;
    invoke(method::kDisableObjPanel, kPanelTime);
}

// The index is not raised here, since MainFunctionality did that when the bomb's point was
// reached: after the first point it is 1 and Points[1] goes on. The chain is the one that woke
// last, not one found through the parents.
void PointCollision::NextObjAfterTimeBomb() {
    const PointsCollection* chain = PointsCollection::Instance.get();
    const int index = PointsCollection::Index;
    if (!chain || index < 0 || index >= int(chain->Points.size())) return;
    NextObj = chain->Points[size_t(index)];
    makeCurrent(NextObj.get());
}

void PointCollision::ActiveBomb() {
    engine::GameObject* bomb = Bomb.get();
    if (!bomb) return;
    // The bomb may sit below this point, which is off by now, and would stay hidden with it even
    // when switched on itself.
    bomb->setParent(nullptr, true);
    if (ButtonController* hud = ButtonController::Instance.get())
        if (hud->BombBlastButtonObj) hud->BombBlastButtonObj->setActive(true);
    bomb->setActive(true);
}

void PointCollision::Disable_Obj_Panel() {
    if (engine::GameObject* p = panel()) p->setActive(false);
}

void PointCollision::LevelComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
    else
        log().warning("{0}: no level end in the scene", gameObject().name());
    // Time stops even when no level end was found, and only after the completion call has been
    // made.
    timeControl().setTimeScale(0);
}

void PointCollision::PickUpAnimation(engine::GameObject* col) {
    if (!col) return;
    if (auto* animator = col->getComponent<engine::Animator>()) animator->play(kPlantBombState);
    ForRef = col;
    invoke(kReturnToPreviousAnimation, kPickUpTime);
}

}  // namespace game

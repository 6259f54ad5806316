#include "enemies/EnemiesManager.h"

#include <algorithm>
#include <string>

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/PlayerSide.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TempGameManager.h"

namespace game {

engine::ClassWide<engine::Ref<EnemiesManager>> EnemiesManager::instance;
engine::ClassWide<bool> EnemiesManager::RunUpdate{true};

namespace {
constexpr size_t kEngagedForShouts = 2;  ///< soldiers engaged at once before shouts are allowed

bool contains(const std::vector<engine::Ref<EnemyAI>>& list, const EnemyAI* ai) {
    return std::any_of(list.begin(), list.end(), [ai](const auto& r) { return r.get() == ai; });
}
}  // namespace

void EnemiesManager::reflect(engine::Reflector<EnemiesManager>& r) {
    using M = EnemiesManager;
    r.method(method::kMyUpdate, &M::myUpdate)
        .method(method::kTicking, &M::Ticking)
        .method(method::kSetEnemyBudget, &M::setBudget)
        .method("enableSound", &M::enableSound)
        .method("FreezeEnemies", &M::FreezeEnemies)
        .method("UnFreezeEnemies", &M::UnFreezeEnemies)
        .field("enemyBudget", &M::enemyBudget)
        .field("enemyIndex", &M::enemyIndex);
}

EnemiesManager& EnemiesManager::GetInstance(engine::Engine& e) {
    if (!instance.get())
        instance =
            &e.createObject(std::string(soldier::kEnemyManager)).addComponent<EnemiesManager>();
    return *instance.get();
}

void EnemiesManager::start() {
    Instance = this;
    RunUpdate = true;
    startRoutine(method::kMyUpdate);
}

engine::Routine EnemiesManager::myUpdate() {
    // Ends when the object is switched off (a lost level): no pass can start then.
    while (gameObject().activeInHierarchy()) {
        Select();
        const engine::RoutineHandle pass = startRoutine(method::kTicking);
        if (!pass) co_return;
        co_await pass;
    }
}

engine::Routine EnemiesManager::Ticking() {
    TickPass();
    co_await engine::NextFrame{};
}

void EnemiesManager::dropGone() {
    // A soldier destroyed without its kill bookkeeping would keep the list from ever
    // emptying; the selection keeps its place among the entries that remain.
    int removedBefore = 0;
    for (int i = 0; i < int(AllEnemies.size()) && i < enemyIndex; ++i)
        if (!AllEnemies[size_t(i)]) ++removedBefore;
    std::erase_if(AllEnemies, [](const auto& r) { return !r; });
    enemyIndex -= removedBefore;
}

bool EnemiesManager::referencePoint(engine::Vec3& out) {
    if (const CharacterStats* rig = PlayerSide::rig(engine())) {
        out = rig->transform().position();
        return true;
    }
    const PlayerSide* side = PlayerSide::of(engine());
    if (!side || !side->mountedGun || !side->mountedGun()) return false;
    const auto* mission = KillAllEnemies_EnemiesInstantiatingMission::Instance.get();
    const engine::GameObject* gun = mission ? mission->ifMachineGunner.get() : nullptr;
    if (!gun) return false;
    out = gun->transform().position();
    return true;
}

void EnemiesManager::Select() {
    toTick.clear();
    dropGone();
    if (enemyBudget <= 0 && !budgetLogged_) {
        budgetLogged_ = true;
        log().warning("EnemiesManager: a budget of {0}; only the override list ticks", enemyBudget);
    }
    engine::Vec3 ref;
    const bool hasRef = referencePoint(ref);
    const bool briefing = !TempGameManager::CutsceneOver;
    const float range = EnemyAI::ActiveRange;
    for (int slot = 0; slot < enemyBudget; ++slot) {
        if (enemyIndex >= int(AllEnemies.size())) {
            enemyIndex = 0;
            break;
        }
        const engine::Ref<EnemyAI>& entry = AllEnemies[size_t(enemyIndex++)];
        if (!entry || !hasRef) continue;
        if (briefing || engine::Vec3::distance(entry->transform().position(), ref) < range)
            toTick.push_back(entry);
    }

    if (ActiveSound() && AttackSoundOrNot) {
        StartSound = false;
        EnemyAI::AttackingSound = true;
    } else {
        AttackSoundOrNot = false;
        EnemyAI::AttackingSound = false;
        StartSound = true;
    }
}

bool EnemiesManager::ActiveSound() {
    NoEnemyAlert = std::any_of(AllEnemies.begin(), AllEnemies.end(),
                               [](const auto& r) { return r && r->target; });
    return NoEnemyAlert;
}

void EnemiesManager::TickPass() {
    // A tick may take soldiers off either list (their own leave, a kill), so lengths are
    // read again at every position. A soldier whose object is switched off is not ticked: it
    // would go on aiming and shooting from where it was hidden.
    for (size_t i = 0; i < toTick.size(); ++i) {
        const engine::Ref<EnemyAI> ai = toTick[i];
        if (!ai || !ai->gameObject().activeInHierarchy()) continue;
        ai->Tick();
        if (ai && ai->target && ai->EnemyInRange && toTick.size() >= kEngagedForShouts)
            AttackSoundOrNot = true;
    }
    if (!RunUpdate) {
        RunUpdate = true;
        return;
    }
    for (size_t i = 0; i < overrideUpdateOrder.size(); ++i) {
        const engine::Ref<EnemyAI> ai = overrideUpdateOrder[i];
        if (!ai || !ai->gameObject().activeInHierarchy() || contains(toTick, ai.get())) continue;
        ai->Tick();
        // The soldier may have left the list in its tick: look at what is there now.
        if (i < overrideUpdateOrder.size()) {
            const EnemyAI* now = overrideUpdateOrder[i].get();
            if (now && now->target && overrideUpdateOrder.size() >= kEngagedForShouts)
                AttackSoundOrNot = true;
        }
    }
}

void EnemiesManager::FreezeEnemies() {
    for (const auto& entry : AllEnemies) {
        EnemyAI* ai = entry.get();
        if (!ai) continue;
        ai->RunUpdate = false;
        if (auto* animator = ai->getComponent<engine::Animator>()) animator->speed = 0;
        if (auto* agent = ai->getComponent<engine::NavMeshAgent>()) {
            if (agent->isOnNavMesh()) agent->isStopped = true;
            agent->setEnabled(false);
        }
    }
}

void EnemiesManager::UnFreezeEnemies() {
    for (const auto& entry : AllEnemies) {
        EnemyAI* ai = entry.get();
        if (!ai) continue;
        ai->RunUpdate = true;
        if (auto* animator = ai->getComponent<engine::Animator>()) animator->speed = 1;
        if (auto* agent = ai->getComponent<engine::NavMeshAgent>()) {
            // On first: a switched-off agent is out of the crowd and never on the mesh.
            agent->setEnabled(true);
            if (agent->isOnNavMesh()) agent->isStopped = false;
        }
    }
}

}  // namespace game

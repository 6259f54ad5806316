/*
 * Fights for a soldier: it picks cover, fires bursts, lands melee blows and deals out what each
 * shot hits. HasTargetBehaviour chooses between an attack in the open, a melee blow, a wait and a
 * chase; the cover route runs from CoverBehavior through FindCover to the attack state.
 * AttackFromCover and AttackBehaviour time the bursts, ShootingBehaviour fires them shot by shot,
 * and each shot calls BulletHit after a delay, which passes the characters it meets to resolveHit.
 * They share startShooting, timesShot and timesToShoot. Init must come first, as the AI and its
 * stats are reached through enAI_main.
 */
#include "enemies/AttackBehavior.h"

#include <algorithm>
#include <cmath>

#include "enemies/AlliesBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/CoverPosition.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/EnemySightSphere.h"
#include "enemies/PlayerSide.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/ButtonController.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/TempGameManager.h"

namespace game {

engine::ClassWide<float> AttackBehavior::baseOffset{6};

int AttackBehavior::ObjectDistanceComparer::Compare(const engine::GameObject& x,
                                                    const engine::GameObject& y) const {
    const float dx = (x.transform().position() - referenceObject).sqrLength();
    const float dy = (y.transform().position() - referenceObject).sqrLength();
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
}

bool AttackBehavior::ObjectDistanceComparer::operator()(
    const engine::Ref<engine::GameObject>& x, const engine::Ref<engine::GameObject>& y) const {
    return Compare(*x, *y) < 0;
}

void AttackBehavior::reflect(engine::Reflector<AttackBehavior>& r) {
    using A = AttackBehavior;
    // ShootingBehaviour starts BulletHit by name through invoke, so the name registered here and
    // the one used there must stay the same constant.
    r.method(method::kBulletHit, &A::BulletHit)
        .method("EnableMeeleAttack", &A::EnableMeeleAttack)
        .method("BloodEffect", &A::BloodEffect)
        .method("DisableBloodEffect", &A::DisableBloodEffect)
        .method("RemoveFromDogSigth", &A::RemoveFromDogSigth);
}

CharacterStats* AttackBehavior::stats() const {
    const EnemyAI* ai = enAI_main.get();
    return ai ? ai->charStats.get() : nullptr;
}

void AttackBehavior::Init() {
    enAI_main = getComponent<EnemyAI>();
    if (!audioSource) audioSource = gameObject().getComponentInChildren<engine::AudioSource>(true);
}

void AttackBehavior::HasTargetBehaviour() {
    EnemyAI* ai = enAI_main.get();
    CharacterStats* s = stats();
    if (!ai || !s) return;
    // A melee soldier has to keep walking until it is in reach, so it is stopped further down,
    // after the distance test.
    if (!ai->MeeleEnemy) s->StopMoving();
    if (ai->PlayerSoldier) {
        AttackBehaviour();
        return;
    }
    if (ai->MeeleEnemy) {
        const CharacterStats* t = ai->target.get();
        engine::Animator* anim = ai->animator();
        auto* agent = getComponent<engine::NavMeshAgent>();
        if (!t || engine::Vec3::distance(transform().position(), t->transform().position()) >=
                      ai->MeeleEnemyStoppingDistance) {
            if (anim) anim->setBool(soldier::kMeeleAttack, false);
            if (agent) agent->setEnabled(true);
            ai->AI_State_Chase();
            return;
        }
        s->StopMoving();
        if (agent && agent->isOnNavMesh()) agent->isStopped = true;
        InstantlyTurn(t->transform().position());
        if (anim) anim->setBool(soldier::kMeeleAttack, true);
        if (MeeleHit) {
            MeeleDamage();
            // Lowered after the blow, so one raised MeeleHit does its damage once, however many
            // calls find the target in reach.
            MeeleHit = false;
        }
        ai->ChangeAIBehaviour(method::kAIStateHasTarget, 0);
        return;
    }
    if (ai->sightRaycasts()) {
        ai->AI_State_DecideByStats();
        ai->LookAtTargetIK(ai->lastKnownPosition);
    } else if (s->alertLevel < kChaseAlertLevel) {
        // Time without sight adds up across separate spells, as seeing the target again does not
        // clear it here; only giving up does.
        _timerTillNewBehaviour += time().deltaTime();
        if (_timerTillNewBehaviour > delayTillNewBehaviour) {
            ai->AI_State_Normal();
            _timerTillNewBehaviour = 0;
        }
    } else {
        ai->AI_State_Chase();
        ai->pointOfInterest = ai->lastKnownPosition;
    }
}

void AttackBehavior::InstantlyTurn(const engine::Vec3& destination) {
    engine::Transform& t = transform();
    const engine::Vec3 dir = destination - t.position();
    // A destination almost at the soldier's own position gives no usable heading, so the rotation
    // is left alone.
    if (dir.length() < kTurnTolerance) return;
    engine::Vec3 e = engine::Quat::lookRotation(dir).eulerAngles();
    const engine::Quat flat = engine::Quat::euler(0, e.y, 0);  // the turn about the vertical only
    // Each call covers a share of the angle still left, so the turn takes many calls and slows
    // towards its end.
    t.setRotation(engine::Quat::slerp(t.rotation(), flat, kTurnRate * time().deltaTime()));
}

void AttackBehavior::MeeleDamage() {
    const EnemyAI* ai = enAI_main.get();
    if (!ai) return;
    if (!ai->MeelePlayerDamaage) {
        drainMissionBar(kBarBlowLoss);
        return;
    }
    if (const PlayerSide* side = PlayerSide::of(engine()); side && side->hurtRig)
        side->hurtRig(gameObject(), kMeleeDamage);
}

void AttackBehavior::drainMissionBar(float loss) {
    const BarForCompletingAndOverGame* bar = BarForCompletingAndOverGame::Instance.get();
    engine::Image* image = bar ? bar->image() : nullptr;
    if (!image) return;
    image->fillAmount -= loss;
    // The button and the end of the mission are tested apart, so one loss that crosses both limits
    // does both in the same call.
    if (image->fillAmount <= kBarLow)
        if (ButtonController* hud = ButtonController::Instance.get())
            if (engine::GameObject* heal = hud->EarnHealthButtonObj.get()) heal->setActive(true);
    // Every hit on an empty bar ends the mission again; the handler's own guard is its own.
    if (image->fillAmount <= 0)
        if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
            end->GameOverFunc();
}

void AttackBehavior::RemoveFromDogSigth(engine::GameObject* obj) {
    if (!obj) return;
    ReportSoldierKill::runStep(ReportSoldierKill::kLeaveDog, *obj, {});
}

void AttackBehavior::DecideAttackBehaviorByStats() {
    if (OnlyOnce) PlayerSide::sound(engine(), method::kGetDownEffect);
    OnlyOnce = false;
    if (EnemyAI* ai = enAI_main.get()) ai->AI_State_Cover();
}

void AttackBehavior::CoverBehavior() {
    // While findCoverPositions is false, a call is spent on one search; the walk begins on a later
    // call, once FindCover has left the flag raised and a slot in currentCoverPosition.
    if (!findCoverPositions) {
        FindCover();
        return;
    }
    CoverBase* slot = currentCoverPosition.get();
    CharacterStats* s = stats();
    if (!slot || !s) return;
    const engine::Vec3 spot = slot->position().transform().position();
    s->MoveToPosition(spot);
    s->run = true;
    if (engine::Vec3::distance(transform().position(), spot) < kCoverReach) {
        s->hasCover = true;
        s->StopMoving();
        if (EnemyAI* ai = enAI_main.get()) ai->AI_State_Attack();
    }
}

void AttackBehavior::SortPosition(std::vector<engine::Ref<engine::GameObject>>& positions) {
    // The comparer dereferences both refs, so empty ones must go before the sort.
    positions.erase(
        std::remove_if(positions.begin(), positions.end(), [](const auto& p) { return !p; }),
        positions.end());
    std::stable_sort(positions.begin(), positions.end(),
                     ObjectDistanceComparer{transform().position()});
}

std::vector<engine::Collider*> AttackBehavior::coverColliders() const {
    // The colliders on the objects of the covers, each once: what a sphere over the whole
    // world would have kept of its answer.
    std::vector<CoverPosition*> covers;
    engine().listedOfType(covers);
    std::vector<engine::Collider*> out;
    for (size_t i = 0; i < covers.size(); ++i) {
        const engine::GameObject& obj = covers[i]->gameObject();
        auto sameObject = [&obj](const CoverPosition* p) { return &p->gameObject() == &obj; };
        if (std::any_of(covers.begin(), covers.begin() + std::ptrdiff_t(i), sameObject)) continue;
        for (const auto& comp : obj.components())
            if (auto* col = engine::componentAs<engine::Collider>(comp.get())) out.push_back(col);
    }
    return out;
}

void AttackBehavior::FindCover() {
    EnemyAI* ai = enAI_main.get();
    if (!ai) return;
    // The count is compared before it is raised, so a maxTries of 3 allows four searches, with
    // counts 0 to 3, and the fifth call attacks in the open.
    if (_curTries > maxTries) {
        ai->AI_State_Attack();  // no cover to be had: attack in the open
        return;
    }
    if (findCoverPositions) return;
    findCoverPositions = true;
    ++_curTries;
    const CharacterStats* t = ai->target.get();
    const auto* physics = engine().system<engine::PhysicsWorld>();
    if (!t || !physics) return;

    const engine::Vec3 here = transform().position();
    const engine::Vec3 targetPos = t->transform().position();
    const float d = engine::Vec3::distance(here, targetPos);
    coverPositions.clear();
    for (engine::Collider* col :
         physics->overlapSphereAmong(coverColliders(), here, kCoverSearchRadius)) {
        engine::GameObject& obj = col->gameObject();
        auto same = [&obj](const auto& r) { return r.get() == &obj; };
        // An object with several colliders can come back once for each, so repeats are dropped
        // here, along with covers given up in earlier searches.
        if (std::any_of(ignorePositions.begin(), ignorePositions.end(), same) ||
            std::any_of(coverPositions.begin(), coverPositions.end(), same))
            continue;
        // With the target 10 units off, cover at 9 is kept and cover at 12 is not, so the soldier
        // does not run farther than the target itself.
        if (engine::Vec3::distance(here, obj.transform().position()) < d)
            coverPositions.emplace_back(&obj);
    }
    SortPosition(coverPositions);

    CoverBase* chosen = nullptr;
    if (!coverPositions.empty()) {
        const engine::GameObject& nearest = *coverPositions.front();
        // This is not null, because coverColliders returns only colliders on objects that hold a
        // CoverPosition.
        const auto* cover = nearest.getComponent<CoverPosition>();
        // For a cover at the origin facing +Z and a target at z = -5 the product is -5, so the
        // target is behind and the back slots are used.
        const bool behind = engine::Vec3::dot(targetPos - nearest.transform().position(),
                                              nearest.transform().forward()) < 0;
        const auto& slots = behind ? cover->BackPositions : cover->FrontPositions;
        // The search runs from the end of the list: of three slots with the last taken, the second
        // is chosen if it is free.
        for (auto it = slots.rbegin(); it != slots.rend() && !chosen; ++it)
            if (CoverBase* slot = it->get(); slot && !slot->occupied) chosen = slot;
    }
    if (chosen) {
        chosen->occupied = true;
        currentCoverPosition = chosen;
        return;
    }
    // Lowering the flag lets the next call search again, and ignoring the nearest cover, whose
    // slots gave nothing, makes that search move on to the next one.
    findCoverPositions = false;
    if (!coverPositions.empty()) ignorePositions.push_back(coverPositions.front());
}

void AttackBehavior::ReEvaluateCover() {
    CoverBase* slot = currentCoverPosition.get();
    const EnemyAI* ai = enAI_main.get();
    if (!slot || !ai) {
        validCover = false;
        return;
    }
    engine::GameObject& spot = slot->position();
    engine::GameObject* anchor = spot.parent() ? spot.parent()->parent() : nullptr;
    if (!anchor) anchor = spot.parent() ? spot.parent() : &spot;
    const bool inFront = engine::Vec3::dot(ai->lastKnownPosition - anchor->transform().position(),
                                           anchor->transform().forward()) > 0;
    // Valid means the soldier is still on the side chosen for it: a back slot needs the target
    // behind the cover, so when the target moves to the front, true != true gives false.
    validCover = inFront != slot->backPos;
}

void AttackBehavior::startBurst(int minShots, int endShots) {
    startShooting = true;
    timesShot = 0;
    // The end is not drawn: limits of 3 and 6 would give 3, 4 or 5 shots.
    timesToShoot = random().range(minShots, endShots);
}

void AttackBehavior::AttackFromCover() {
    EnemyAI* ai = enAI_main.get();
    CharacterStats* s = stats();
    if (!ai || !s) return;
    const float dt = time().deltaTime();
    if (!startShooting) {
        ai->LookAtTargetIK(ai->lastKnownPosition);
        s->run = false;
        s->crouch = true;
        attackR += dt;
        if (attackR > attackRate + attackRatePenalty) {
            ReEvaluateCover();
            if (validCover) {
                s->crouch = false;
                startBurst(kCoverBurstMin, kCoverBurstEnd);
                _delayAnim = 0;
            } else {
                s->aim = false;
                // A bad cover is given back and the search reopened with its full number of tries,
                // before the cover state runs.
                findCoverPositions = false;
                _curTries = 0;
                if (CoverBase* slot = currentCoverPosition.get()) slot->occupied = false;
                ai->AI_State_Cover();
            }
            attackR = 0;
        }
        return;
    }
    attackR = 0;
    ai->LookAtTargetIK(ai->lastKnownPosition);
    s->aim = true;
    _delayAnim += dt;
    // _delayAnim is cleared when a burst starts and not after each shot, so the pause comes before
    // the first shot only.
    if (_delayAnim <= kBurstAimDelay) return;
    if (ai->sightRaycasts()) {
        ShootingBehaviour();
        return;
    }
    startShooting = false;
    s->aim = false;
    attackR = 0;
    timesShot = 0;
    ai->AI_State_Chase();
    // Losing sight in mid-burst makes the next waits in cover longer, until another lost burst
    // draws a new penalty.
    attackRatePenalty = float(random().range(kPenaltyMin, kPenaltyEnd));
}

void AttackBehavior::AttackBehaviour() {
    EnemyAI* ai = enAI_main.get();
    CharacterStats* s = stats();
    if (!ai || !s) return;
    // A burst begun in the open runs to its end without another look at the target, unlike one
    // from cover.
    if (startShooting) {
        ShootingBehaviour();
        return;
    }
    if (!ai->sightRaycasts()) {
        DecidePosition = true;
        s->aim = false;
        ai->AI_State_Chase();
        return;
    }
    ai->LookAtTargetIK(ai->lastKnownPosition);
    s->aim = true;
    attackR += time().deltaTime();
    if (attackR > attackRate) {
        startBurst(kOpenBurstMin, kOpenBurstEnd);
        attackR = 0;
    }
    // DecidePosition is raised when sight is lost and lowered here, so the crouch is ordered once
    // per sighting and not on every call.
    if (!ai->PlayerSoldier && DecidePosition) {
        CrouchOrNot = 0;
        s->crouch = true;
        DecidePosition = false;
    }
}

void AttackBehavior::ShootingBehaviour() {
    if (timesShot >= timesToShoot) {
        startShooting = false;
        return;
    }
    shootR += time().deltaTime();
    if (shootR <= shootRate) return;
    for (const auto& m : muzzleFire)
        if (engine::ParticleSystem* p = m.get()) p->play();
    if (engine::AudioSource* a = audioSource.get()) a->play();
    if (CharacterStats* s = stats()) s->shooting = true;
    shootR = 0;
    ++timesShot;
    invoke(method::kBulletHit, kShotDelay);
    // One shot is left here: in a burst of 4 this holds after the third, and in a burst of 1 not
    // at all.
    if (timesToShoot - timesShot == 1)
        if (EnemyAI* ai = enAI_main.get())
            if (AlliesBehavior* allies = ai->alliesBehavior.get())
                allies->AlertEveryoneInsideRange(kShoutRange);
}

void AttackBehavior::BulletHit() {
    EnemyAI* ai = enAI_main.get();
    const auto* physics = engine().system<engine::PhysicsWorld>();
    if (!ai || !physics) return;
    engine::Random& rnd = random();
    float b = baseOffset;
    // A value that is not finite would spread through the draws into the ray, so it becomes 0;
    // nanLogged_ keeps this to one log line per soldier.
    if (!std::isfinite(b)) {
        if (!nanLogged_) log().warning("AttackBehavior: an aim spread that is not a number; none");
        nanLogged_ = true;
        b = 0;
    }
    engine::Vec3 spread{rnd.range(-b, b), rnd.range(-b, b), rnd.range(-b, b)};
    // 0 to 9, both included: one shot in ten flies true.
    if (rnd.range(0, kExactDraws) == kExactDraws - 1) spread = engine::Vec3::zero();

    const engine::Vec3 origin = transform().position() + engine::Vec3::up() * kShotRise;
    engine::Vec3 aim = ai->lastKnownPosition + engine::Vec3::up() * kAimRise;
    // A soldier's origin is at its feet: the rise alone aims between its legs.
    if (const CharacterStats* t = ai->target.get()) aim.y = EnemyAI::insideBody(*t, aim.y);
    aim += spread;
    const CharacterStats* own = stats();
    int misses = 0;
    // The shot passes through what it hits, so several characters, or one with several colliders,
    // can each be resolved in turn.
    for (const engine::RaycastHit& hit : physics->raycastAll(origin, aim - origin, kShotRange)) {
        engine::GameObject* obj = hit.gameObject;
        CharacterStats* c = obj ? obj->getComponentInParent<CharacterStats>(true) : nullptr;
        if (!obj || obj->name() == soldier::kDogSight || !c) {
            // Scenery and dog sight objects use up the shot; at kMaxMisses it ends, while
            // characters already met keep their damage.
            if (++misses >= kMaxMisses) return;
            continue;
        }
        if (c == own) continue;
        resolveHit(*obj, *c);
    }
}

// BulletHit has already checked enAI_main, so it is dereferenced here untested; a new caller must
// check it too. The blocks below are separate, and one hit can pass through several.
void AttackBehavior::resolveHit(engine::GameObject& hitObject, CharacterStats& c) {
    EnemyAI* ai = enAI_main.get();
    engine::GameObject& shooter = gameObject();
    const PlayerSide* side = PlayerSide::of(engine());
    engine::GameObject& cObj = c.gameObject();
    const bool playerTagged = cObj.compareTag(soldier::kPlayerTag);
    const bool isRig = &c == PlayerSide::rig(engine());

    if (ai->PlayerSoldier && playerTagged) {
        if (cObj.layer() != soldier::kLayer && isRig && side && side->hurtRig)
            side->hurtRig(shooter, kPlayerDamage);
        if (EnemySightSphere* sphere = ai->sightSphere.get())
            sphere->RemoveFromPlayerSoldier(&hitObject);
    }
    if (!ai->PlayerSoldier && playerTagged && cObj.layer() != soldier::kLayer && side) {
        if (isRig) {
            const TempGameManager* director = TempGameManager::Instance.get();
            engine::GameObject* sniper = director ? director->ControlSniper.get() : nullptr;
            // The rig is hurt unless the sniper object is active; then the sniper takes the
            // damage, and only while no action camera runs.
            if (!sniper || !sniper->activeInHierarchy()) {
                if (side->hurtRig) side->hurtRig(shooter, kPlayerDamage);
            } else if (!(side->actionCamera && side->actionCamera())) {
                if (side->hurtSniper) side->hurtSniper(cObj, kPlayerDamage);
            }
        } else if (side->isCar && side->isCar(hitObject)) {
            if (ButtonController* hud = ButtonController::Instance.get())
                if (engine::GameObject* bar = hud->HealthbarObj.get())
                    if (auto* slider = bar->getComponent<engine::Slider>())
                        slider->setValue(slider->value() - kCarHealthLoss);
            if (side->pointArrow) side->pointArrow(shooter);
            if (side->stopCar) side->stopCar(hitObject);
        }
    }
    if (cObj.name() == soldier::kProtectedSoldier) drainMissionBar(kBarShotLoss);

    CharacterStats* own = stats();
    // From here only a shot by a player's soldier at another team goes on; an enemy's shot is
    // finished.
    if (!ai->PlayerSoldier || !own || c.team == own->team) return;
    const ReportSoldierKill::Options row = ReportSoldierKill::friendlyShot(own, &hitObject);
    if (own->FriendlyPlayerDamage) {
        c.health -= kSoldierDamage;
        if (c.health <= 0) ReportSoldierKill::run(cObj, row);
    }
    // With or without damage the victim turns on the shooter; its allies are not called.
    ReportSoldierKill::runStep(ReportSoldierKill::kAlert, cObj, row);
}

}  // namespace game

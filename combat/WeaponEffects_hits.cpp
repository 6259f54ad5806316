// WeaponEffects: the hits that do more than show an effect: cars worn down on metal, the
// "Scientist" objective, objective models, a soldier's body parts and head, and the points
// they earn.
#include <cmath>
#include <string>

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/Hit_Body.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEffects.h"
#include "enemies/AlliesBehavior.h"
#include "enemies/CarHealth.h"
#include "enemies/CharacterStats.h"
#include "enemies/DestroyTank.h"
#include "enemies/DogScript.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Marker.h"
#include "missions/CameraCount.h"
#include "missions/MissionNames.h"
#include "missions/ModelDestroy.h"
#include "missions/PointCollision.h"
#include "missions/ScorePoints.h"
#include "missions/SurvalanceCamera.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

using Kill = ReportSoldierKill;

// Looked up afresh on each call and null when there is no FPSPlayer instance. The kill options and
// the alert below are handed that null as it is.
CharacterStats* WeaponEffects::playerStats() const {
    FPSPlayer* player = FPSPlayer::Instance.get();
    return player ? player->gameObject().getComponent<CharacterStats>() : nullptr;
}

// The bar is the car's only store of wear here: each hit takes kCarWear off its fill, and the car
// counts as wrecked once the fill is 0. A car without CarHealth, or without a bar, does not wear.
void WeaponEffects::wearCar(engine::GameObject& obj) {
    CarHealth* car = obj.getComponent<CarHealth>();
    engine::Image* bar = car ? car->HealthBar.get() : nullptr;
    if (!bar) return;
    bar->fillAmount -= kCarWear;
    // Five steps of 0.2 leave a float crumb above 0: a full car still takes five hits.
    if (bar->fillAmount < kCarWear * 1e-3f) bar->fillAmount = 0;
    if (bar->fillAmount > 0) return;
    // The wreck scores and swaps once; further hits on it change nothing.
    if (DestroyTank* wreck = obj.getComponent<DestroyTank>()) wreck->DestroyedTank();
}

void WeaponEffects::scientistHit(engine::GameObject& obj) {
    // Its objective is hit once: a second bullet in the body must not advance the chain again.
    for (const auto& done : scientistsHit_)
        if (done.get() == &obj) return;
    // Entries whose object is gone have turned null; dropping them keeps the list as short as the
    // number of hit objects that still exist.
    std::erase_if(scientistsHit_, [](const auto& r) { return !r; });
    // Recorded before the report, so an object without a PointCollision below it is also done
    // after one hit.
    scientistsHit_.push_back(&obj);
    if (PointCollision* point = obj.getComponentInChildren<PointCollision>())
        point->BulletHitObjective();
    if (auto* animator = obj.getComponentInChildren<engine::Animator>())
        animator->play(anim::kDeathFromTheFront);
}

// Acts only on a ModelDestroy with Tanker set. The count, the camera's silencing and the alert
// come first and DestroyModel after them, while the object is still as the bullet found it.
void WeaponEffects::objectiveModelHit(engine::GameObject& obj) {
    ModelDestroy* model = obj.getComponent<ModelDestroy>();
    if (!model || !model->Tanker) return;
    if (CameraCount* counter = CameraCount::Instance.get()) {
        --counter->Counter;
        if (engine::Text* left = counter->EnemyLeft.get())
            left->text = std::to_string(counter->Counter);
        // Checked after the text is rewritten, so the label already shows the final number. From 2
        // the count drops to 1 and nothing more happens; from 1 it drops to 0 and the level is
        // asked.
        if (counter->Counter < 1) counter->LevelCompleteOrNot();
        if (SurvalanceCamera* cam = obj.getComponent<SurvalanceCamera>()) {
            if (cam->AlarmSound) cam->AlarmSound->setEnabled(false);
            if (cam->HUD)
                if (auto* marker = cam->HUD->getComponent<engine::Marker>())
                    marker->setEnabled(false);
        }
    }
    if (AlliesBehavior* allies = obj.getComponent<AlliesBehavior>())
        allies->AlertEveryoneInsideRangeTowardsPlayer(kAlertRange, playerStats());
    model->DestroyModel();
    if (auto* source = obj.getComponent<engine::AudioSource>()) source->setEnabled(false);
}

// Returns false when there is no ScorePoints or the value is negative, and then neither total,
// text nor popup changes. Zero is accepted and shows "0+".
bool WeaponEffects::awardPoints(int points) {
    ScorePoints* score = ScorePoints::Instance.get();
    if (!score) return false;
    if (points < 0) {
        if (!warnedPoints_)
            log().warning("WeaponEffects: a point value of {0} is refused; the hit earns nothing",
                          points);
        // Set on the first refusal, so a part with a bad value logs one line and not one per
        // bullet.
        warnedPoints_ = true;
        return false;
    }
    // Stores the points in the prefs as well as counting them up on the text; the line after it
    // adds the same amount to the level's own total.
    TextIncrement(score->PointsText, points, kCountStep);
    score->LevelTotalScore += points;
    if (score->TextForPointsSpawning)
        if (auto* popup = score->TextForPointsSpawning->getComponent<engine::Text>())
            popup->text = std::to_string(points) + "+";
    score->TextSpawningCoroutineStart();
    return true;
}

// One damage stage's follow-up. The alert runs whether or not the victim lives, then health of
// exactly 0 or less runs the full kill. The result tells bodyHit whether a death sequence has
// already run.
bool WeaponEffects::alertAndDeathCheck(engine::GameObject& victim, CharacterStats& stats,
                                       engine::GameObject& hitObj) {
    const Kill::Options kill = Kill::playerBodyShot(playerStats(), &hitObj);
    Kill::runStep(Kill::kAlert, victim, kill);
    if (stats.health > 0) return false;
    Kill::run(victim, kill);
    return true;
}

// Hit_Body sits on a limb while the stats sit on its RootObject, hence the detour. Null means the
// caller must stop: no points, no damage.
CharacterStats* WeaponEffects::victimOf(Hit_Body& part, const engine::GameObject& hitObj) {
    engine::GameObject* root = part.RootObject.get();
    CharacterStats* stats = root ? root->getComponent<CharacterStats>() : nullptr;
    if (!stats && !warnedRoot_)
        log().warning(
            "WeaponEffects: '{0}' has a body part but no CharacterStats on its root; it shows "
            "the flesh effect only",
            hitObj.name());
    // Latches on the first failure; a later good hit does not clear it, so the warning appears
    // once.
    warnedRoot_ = warnedRoot_ || !stats;
    return stats;
}

// Damage comes in two stages, each with its own alert and death check: first kStageDamage, then
// the current weapon's damage. With stages of 100 and 50, health 150 goes to 50 and then to 0, so
// the second stage kills.
void WeaponEffects::bodyHit(Hit_Body& part, engine::GameObject& hitObj) {
    CharacterStats* stats = victimOf(part, hitObj);
    if (!stats) return;
    engine::GameObject* victim = &stats->gameObject();
    Kill::runStep(Kill::kLeaveFriendly, *victim, Kill::playerBodyShot(nullptr, &hitObj));

    ScorePoints* score = ScorePoints::Instance.get();
    // Points need the weapon root active, but the damage below does not: a hit from an inactive
    // root still kills.
    if (score && gameObject().activeInHierarchy()) {
        int* counter = nullptr;
        int points = 0;
        // The first matching flag wins in the order chest, leg, arm, so a part with several flags
        // scores once. A part with none leaves counter null and earns nothing.
        if (part.Chest) {
            counter = &score->ChestShootCounter;
            points = score->ChestShootPoints;
        } else if (part.LowerLeg || part.UpperLeg) {
            counter = &score->LegShootCounter;
            points = score->LegShootPoints;
        } else if (part.LowerArm || part.UpperArm) {
            counter = &score->ArmShootCounter;
            points = score->ArmShootPoints;
        }
        if (counter) {
            // The hit is counted even if awardPoints then refuses the value.
            ++*counter;
            awardPoints(points);
        }
    }

    stats->HeadShoot = false;
    stats->health -= kStageDamage;
    const bool killed = alertAndDeathCheck(*victim, *stats, hitObj);
    const WeaponBehavior* weapon =
        PlayerWeapons::Instance ? PlayerWeapons::Instance->CurrentWeaponBehaviorComponent.get()
                                : nullptr;
    // Taken off a dead soldier too, so health may end below zero. Without a current weapon,
    // kStageDamage is used a second time.
    stats->health -= weapon ? float(weapon->damage) : kStageDamage;
    // A soldier the first stage killed is not killed again: its death sequence runs once.
    if (!killed) alertAndDeathCheck(*victim, *stats, hitObj);
}

// Kills outright: health is neither read nor lowered, and the kill runs directly instead of
// through alertAndDeathCheck.
void WeaponEffects::headHit(Hit_Body& part, engine::GameObject& hitObj) {
    CharacterStats* stats = victimOf(part, hitObj);
    if (!stats) return;
    engine::GameObject* victim = &stats->gameObject();
    const Kill::Options kill = Kill::playerHeadShot(playerStats(), &hitObj);
    Kill::runStep(Kill::kLeaveFriendly, *victim, kill);
    if (ScorePoints* score = ScorePoints::Instance.get()) {
        ++score->HeadShootCounter;
        awardPoints(score->HeadShootPoints);
    }
    // The body's hit receivers go before the kill runs. The part that was hit may be among them,
    // so it must not be used after this loop.
    for (const auto& obj : stats->GameObjectsWhichScriptsYouWantToDeactive)
        if (obj)
            if (Hit_Body* receiver = obj->getComponent<Hit_Body>()) engine().destroy(*receiver);
    Kill::run(*victim, kill);
    if (SoundEffectsHelper* sfx = SoundEffectsHelper::Instance.get()) sfx->HeadShootEffect2();
}

// Only one count-up of this component runs at a time. Stopping the old one loses no points,
// because countUp stores its sum before its first wait. A negative value is refused before the
// running count is touched.
void WeaponEffects::TextIncrement(engine::Ref<engine::Text> TextObj, int ScoreToAdd, float delay) {
    if (ScoreToAdd < 0) {
        log().warning("WeaponEffects: a count-up of {0} points is refused", ScoreToAdd);
        return;
    }
    if (countUp_) stopRoutine(countUp_);
    countUp_ = startRoutine(countUp(std::move(TextObj), ScoreToAdd, delay));
}

// The text is taken by value because the coroutine outlives the call. With 100 stored and 25 to
// add, it stores 125 at once, then shows 100, 101 and so on up to 125, one number per delay.
engine::Routine WeaponEffects::countUp(engine::Ref<engine::Text> text, int scoreToAdd,
                                       float delay) {
    if (text) text->color = engine::Color::red();
    engine::Prefs& p = prefs();
    const float balance = p.getFloat(pref::kPoints);
    // Converting NaN or infinity to int is undefined, so this must come before the casts below.
    if (!std::isfinite(balance)) {
        log().warning("WeaponEffects: the stored points are not a number; nothing is added");
        co_return;
    }
    const int from = int(balance);
    p.setFloat(pref::kPoints, balance + float(scoreToAdd));
    const int to = int(p.getFloat(pref::kPoints));
    RunLoop = true;
    for (int i = from; i <= to; ++i) {
        // Tested again on each pass: the text may have been destroyed during the wait.
        if (!text) co_return;
        text->text = std::to_string(i);
        co_await engine::WaitSeconds{delay};
    }
    RunLoop = false;
    if (!text) co_return;
    // The vehicles' count-up may run on the same text; the last to end shows what is stored.
    text->text = std::to_string(int(p.getFloat(pref::kPoints)));
    text->color = engine::Color::white();
    if (engine::GameObject* parent = text->gameObject().parent())
        if (auto* animator = parent->getComponent<engine::Animator>())
            animator->play(anim::kScorePanel);
}

// Does nothing for a null object or without a DogScript; otherwise it runs just the kLeaveDog step
// of the kill, with default options.
void WeaponEffects::RemoveFromDogSigth(engine::GameObject* obj) {
    if (!obj || !DogScript::Instance) return;
    Kill::runStep(Kill::kLeaveDog, *obj, {});
}

}  // namespace game

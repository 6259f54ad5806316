// bulletRotation: what the bullet meets, by the forward ray, a trigger or a collision, and what
// the hit object carries: a soldier's body part, a car, a surveillance camera, an objective
// model or anything else. Each object is resolved once per bullet, a body part as its soldier:
// one bullet may reach a body by ray, trigger and collision and pass through several parts.
#include <algorithm>
#include <string>

#include "combat/FPSPlayer.h"
#include "combat/Gun.h"
#include "combat/Hit_Body.h"
#include "combat/WeaponEffects.h"
#include "combat/bulletRotation.h"
#include "enemies/AIVehicle.h"
#include "enemies/AlliesBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Marker.h"
#include "engine/ui/Text.h"
#include "missions/CameraCount.h"
#include "missions/ModelDestroy.h"
#include "missions/ScorePoints.h"
#include "missions/SurvalanceCamera.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

namespace {

CharacterStats* playerStats() {
    FPSPlayer* player = FPSPlayer::Instance.get();
    return player ? player->getComponent<CharacterStats>() : nullptr;
}

void switchOffMarker(engine::GameObject* holder) {
    if (!holder) return;
    if (auto* marker = holder->getComponent<engine::Marker>()) marker->setEnabled(false);
}

}  // namespace

void bulletRotation::onTriggerEnter(engine::Collider& other) {
    resolve(other.gameObject(), &other, Contact::Trigger, transform().position());
}

void bulletRotation::onCollisionEnter(const engine::Collision& collision) {
    engine::Collider* other = collision.collider;
    engine::GameObject* obj = other ? &other->gameObject() : collision.gameObject;
    if (!obj) return;
    log().info("------------------------------Collision : {0}", obj->name());
    EnemiesManager::GetInstance(engine()).UnFreezeEnemies();
    resolve(*obj, other, Contact::Collision, transform().position());
}

bool bulletRotation::firstMeeting(engine::GameObject& obj) {
    engine::GameObject* key = &obj;
    if (Hit_Body* part = obj.getComponent<Hit_Body>(); part && part->RootObject)
        key = part->RootObject.get();
    if (std::any_of(met_.begin(), met_.end(), [key](const auto& r) { return r.get() == key; }))
        return false;
    met_.push_back(key);
    return true;
}

void bulletRotation::resolve(engine::GameObject& obj, engine::Collider* collider, Contact how,
                             const engine::Vec3& rayPoint) {
    // A contact that does nothing for its kind (a car or a wall met by a trigger or a
    // collision) leaves the object to the ray.
    const bool body = obj.getComponent<Hit_Body>() != nullptr;
    const bool car = !body && obj.getComponent<AIVehicle>();
    const bool objective =
        !body && !car && (obj.getComponent<SurvalanceCamera>() || obj.getComponent<ModelDestroy>());
    if (!body && !objective && how != Contact::Ray) return;
    if (!firstMeeting(obj)) return;
    if (body) {
        bodyHit(obj, collider, how, rayPoint);
    } else if (car) {
        if (SoundEffectsHelper* sfx = SoundEffectsHelper::Instance.get()) sfx->RPGBlastEffect();
        endAfter(kObjectEnd);
        HitOnce = false;
    } else if (objective) {
        objectiveHit(obj, how);
    } else {
        // Once a body hit has scheduled the end, a wall behind it does not end the shot early.
        if (!EnemyHit) endAfter(0);
        HitOnce = false;
    }
}

engine::GameObject* bulletRotation::shotTarget() const {
    return Gun::Instance ? SniperTarget.get() : Target.get();
}

void bulletRotation::resumeTarget() {
    engine::GameObject* target = shotTarget();
    if (!target) return;
    if (auto* ai = target->getComponent<EnemyAI>()) ai->RunUpdate = true;
    if (auto* animator = target->getComponent<engine::Animator>()) animator->speed = 1;
}

void bulletRotation::bodyHit(engine::GameObject& obj, engine::Collider* collider, Contact how,
                             const engine::Vec3& rayPoint) {
    resumeTarget();
    if (how != Contact::Ray && BulletSound) BulletSound->setEnabled(false);
    if (WeaponEffects* effects = WeaponEffects::Instance.get())
        effects->ImpactEffects(collider, obj.transform().position(), false, false,
                               obj.transform().localEulerAngles());
    if (SoundEffectsHelper* sfx = SoundEffectsHelper::Instance.get()) sfx->ImpactSoundEffect();
    if (blood) {
        if (how == Contact::Ray) {
            engine::GameObject& b =
                engine().instantiate(*blood, rayPoint, engine::Quat::identity());
            b.setParent(&obj);
        } else {
            engine().instantiate(*blood, transform().position(), engine::Quat::identity());
        }
    }
    endAfter(how == Contact::Ray && Shootgun ? kShotgunBodyEnd : kBodyEnd);
    EnemyHit = true;
}

void bulletRotation::objectiveHit(engine::GameObject& obj, Contact how) {
    SurvalanceCamera* camera = obj.getComponent<SurvalanceCamera>();
    if (CameraCount* counter = CameraCount::Instance.get()) {
        --counter->Counter;
        if (engine::Text* left = counter->EnemyLeft.get())
            left->text = std::to_string(counter->Counter);
        if (counter->Counter <= 0) counter->LevelCompleteOrNot();
        if (camera) switchOffMarker(camera->HUD.get());
    }
    // A surveillance camera reached by a collision alerts nobody.
    if (!(camera && how == Contact::Collision))
        if (AlliesBehavior* allies = obj.getComponent<AlliesBehavior>())
            allies->AlertEveryoneInsideRangeTowardsPlayer(kAlertRange, playerStats());
    if (!camera) switchOffMarker(obj.child(0));
    destroyStep(obj);
}

void bulletRotation::destroyStep(engine::GameObject& obj) {
    if (ModelDestroy* model = obj.getComponent<ModelDestroy>()) model->DestroyModel();
    if (auto* source = obj.getComponent<engine::AudioSource>()) source->setEnabled(false);
    if (ScorePoints* score = ScorePoints::Instance.get()) {
        score->LevelTotalScore += score->VehicleDestroyPoints;
        score->AddVehiclePoints();
    }
    endAfter(kObjectEnd);
    HitOnce = false;
}

}  // namespace game

/*
 * Raises a camera's alarm when it is alerted and takes the camera out of service when it is
 * disabled or destroyed. Alert starts the siren and turns the light red each time it is let
 * through, but only the first time does it set off nearby spawners, alert the soldiers and
 * schedule DeactiveAlarm. The light's colour is part of the state: while it is red, further alerts
 * are ignored. Destruction also lowers the count shared through CameraCount, which opens the
 * objective panel when no cameras are left.
 */
#include "missions/SurvalanceCamera.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combat/FPSPlayer.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/PlayerSide.h"
#include "enemies/Turret.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Text.h"
#include "missions/CameraCount.h"
#include "missions/FieldOfView.h"
#include "missions/InstantiateEnemies.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

void SurvalanceCamera::reflect(engine::Reflector<SurvalanceCamera>& r) {
    using S = SurvalanceCamera;
    r.method("EnableAlarm", &S::EnableAlarm)
        .method("Alert", &S::Alert)
        .method("AlertEnemies", &S::AlertEnemies)
        .method(kDeactiveAlarm, &S::DeactiveAlarm)
        .method("DisableCameras", &S::DisableCameras)
        .method("DestroyModel", &S::DestroyModel);
}

void SurvalanceCamera::start() {
    rend = LightObj ? LightObj->getComponent<engine::Renderable>() : nullptr;
}

// The material's colour decides when there is a renderer, so code that recolours the light also
// lets the next alert through. red_ stands in only for a camera without one.
bool SurvalanceCamera::lightRed() const {
    if (const engine::Renderable* r = rend.get())
        return r->drawMaterial().color == engine::Color::red();
    return red_;
}

void SurvalanceCamera::Alert() {
    if (lightRed() || !AlarmEnable) return;
    if (engine::AudioSource* siren = AlarmSound.get()) {
        siren->gameObject().setActive(true);
        siren->play();
    }
    if (engine::Renderable* r = rend.get()) r->material().color = engine::Color::red();
    red_ = true;
    if (GreenLight) GreenLight->setActive(false);
    if (RedLight) RedLight->setActive(true);
    // From here on everything happens once in the camera's life; a later alert brings back only
    // the siren and the lights.
    if (!OnlyOnce2) return;
    OnlyOnce2 = false;
    if (const auto* physics = engine().system<engine::PhysicsWorld>())
        for (engine::Collider* c : physics->overlapSphere(transform().position(), kSpawnerReach))
            if (auto* spawner = c->gameObject().getComponent<InstantiateEnemies>())
                spawner->InstantiateEnemy = true;
    AlertEnemies();
    // Called by name after the delay, so the name has to match the one registered in reflect().
    invoke(kDeactiveAlarm, kAlarmTime);
}

void SurvalanceCamera::AlertEnemies() {
    const auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return;
    CharacterStats* player = PlayerSide::rig(engine());
    if (!player) {
        if (FPSPlayer* fps = FPSPlayer::Instance.get())
            player = fps->getComponent<CharacterStats>();
    }
    if (!player)
        log().warning("{0}: no player rig; the alerted soldiers keep their targets",
                      gameObject().name());
    // An object with several colliders is returned once for each. Without this list a soldier
    // alerted at his first collider would fail the `!alert` test at the second and fall through to
    // the turret branch.
    std::vector<engine::Ref<engine::GameObject>> seen;
    for (engine::Collider* c : physics->overlapSphere(transform().position(), kAlertReach)) {
        engine::GameObject& g = c->gameObject();
        if (std::any_of(seen.begin(), seen.end(), [&](const auto& r) { return r.get() == &g; }))
            continue;
        seen.emplace_back(&g);
        auto* stats = g.getComponent<CharacterStats>();
        auto* ai = g.getComponent<EnemyAI>();
        // Team 0 is left out, and soldiers already alert keep the target they have. The target is
        // set before the chase begins, so the chase starts towards the player.
        if (stats && stats->team != 0 && !stats->alert && ai) {
            stats->alert = true;
            stats->alertLevel = kFullAlert;
            if (player) ai->target = player;
            ai->AI_State_Chase();
        } else if (auto* turret = g.getComponent<Turret>()) {
            turret->target = &gameObject();  // it turns to the camera, firing only at the player
        }
    }
}

void SurvalanceCamera::DeactiveAlarm() {
    // Set before the early return, so it records that the time has run out even when the alarm
    // stays armed.
    AlarmTimeCompleted = true;
    const auto* cone = getComponent<FieldOfView>();
    if (cone && cone->EnemySeesThePlayer) return;  // still watched: it stays armed
    AlarmEnable = false;
}

// Switches the camera off without destroying it: CameraCount is not touched, and a repeated call
// changes nothing more. The animator is the one component turned on.
void SurvalanceCamera::DisableCameras() {
    if (auto* animator = getComponent<engine::Animator>()) animator->setEnabled(true);
    if (AlarmSound) AlarmSound->setEnabled(false);
    if (auto* own = getComponent<engine::AudioSource>()) own->setEnabled(false);
    if (auto* cone = getComponent<FieldOfView>()) cone->setEnabled(false);
    setEnabled(false);
}

void SurvalanceCamera::DestroyModel() {
    // A second hit must not get through, or one camera would be counted down twice.
    if (!OnlyOnce3) return;
    OnlyOnce3 = false;
    if (SoundEffectsHelper* fx = SoundEffectsHelper::Instance.get()) fx->RPGBlastEffect();
    if (engine::GameObject* body = gameObject().child(0)) body->setActive(false);
    if (engine::GameObject* wreck = DestroyedModel.get()) {
        wreck->setActive(true);
        // Detached from the camera, so that the wreck no longer depends on that object.
        wreck->setParent(nullptr, true);
    }
    if (BlastParticle) BlastParticle->gameObject().setActive(true);
    if (AlarmSound) AlarmSound->setEnabled(false);
    if (auto* own = getComponent<engine::AudioSource>()) own->setEnabled(false);
    setEnabled(false);
    if (auto* cone = getComponent<FieldOfView>()) cone->setEnabled(false);
    if (CameraCount* counter = CameraCount::Instance.get()) {
        log().info("Camera Count");
        --counter->Counter;
        if (engine::Text* left = counter->EnemyLeft.get())
            left->text = std::to_string(counter->Counter);
        // Tests for zero or less, so that a counter which started too low still opens the panel.
        if (counter->Counter <= 0) counter->ActiveObjectivePanel();
    }
}

// Takes off at most one turn before clamping: with limits -45 and 45, 370 becomes 10, but 725
// becomes 365 and is clamped to 45. The limits may come in either order; std::clamp itself needs
// the lower one first.
float SurvalanceCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, std::min(min, max), std::max(min, max));
}

}  // namespace game

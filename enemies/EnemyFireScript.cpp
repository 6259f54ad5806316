/*
 * Turns a raised Fire flag into one shot and then holds the gun until its cooldown has run out.
 * awake() keeps copies of the tuned recoil and cooldown, update() either counts down or consumes
 * the flag, and shoot() starts the next cooldown. RecoilForce is shared with EnemyTankController,
 * which sets it to 0 while the tank drives and restores it from TempRecoilForce.
 */
#include "enemies/EnemyFireScript.h"

#include "enemies/AudioHandlingScript.h"
#include "enemies/CharacterStats.h"
#include "enemies/DesignerValue.h"
#include "enemies/PlayerSide.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "missions/TempGameManager.h"

namespace game {

void EnemyFireScript::reflect(engine::Reflector<EnemyFireScript>& r) {
    using T = EnemyFireScript;
    r.field("Fire", &T::Fire)
        .field("coolingdown", &T::coolingdown)
        .field("cooldownCounter", &T::cooldownCounter)
        .field("RecoilForce", &T::RecoilForce);
}

void EnemyFireScript::awake() {
    // Must come before the copies below, or they would keep a NaN; a NaN counter never gets to 0
    // or less, so the cooldown would not end.
    zeroIfNaN(
        *this,
        {{"force", &force}, {"RecoilForce", &RecoilForce}, {"cooldownCounter", &cooldownCounter}});
    TempRecoilForce = RecoilForce;
    originalCounter = cooldownCounter;
    audio_ = getComponent<AudioHandlingScript>();
}

void EnemyFireScript::update() {
    CharacterStats* player = PlayerSide::rig(engine());
    if (!player) return;
    const float d = engine::Vec3::distance(transform().position(), player->transform().position());
    // Leaving here also freezes the cooldown: a tank out of range resumes the count where it
    // stopped. A distance of exactly 80 is already out.
    if (d >= kFireRange && TempGameManager::CutsceneOver) return;
    // One branch runs a frame, so the frame that ends the cooldown does not shoot. With a counter
    // of 1 and frames of 0.25 s, four frames count down and the fifth may fire.
    if (coolingdown) {
        cooldownCounter -= time().deltaTime();
        if (cooldownCounter <= 0) {
            coolingdown = false;
            cooldownCounter = originalCounter;
        }
    } else if (Fire) {
        Fire = false;
        shoot();
    }
}

void EnemyFireScript::shoot() {
    engine::Engine& e = engine();
    if (projectile && bulletSpawnPosition) {
        engine::GameObject& shell =
            e.instantiate(*projectile, bulletSpawnPosition->transform().position(),
                          bulletSpawnPosition->transform().rotation());
        // An impulse is divided by the mass: 2000 N·s gives a 50 kg shell 40 m/s.
        if (auto* body = shell.getComponent<engine::Rigidbody>())
            body->addForce(shell.transform().forward() * force, engine::ForceMode::Impulse);
    }
    coolingdown = true;
    if (groundSmoke) {
        engine::GameObject& smoke =
            e.instantiate(*groundSmoke, transform().position(), transform().rotation());
        e.destroy(smoke, kSmokeLifetime);
    }
    if (engine::ParticleSystem* smoke = fireSmoke.get()) smoke->play();
    // VelocityChange ignores the mass, so RecoilForce is the speed added, whatever the tank
    // weighs.
    if (engine::Rigidbody* body = rigid.get(); body && Turret)
        body->addForce(-Turret->transform().forward() * RecoilForce,
                       engine::ForceMode::VelocityChange);
    if (AudioHandlingScript* a = audio_.get()) a->ShootSound();
}

}  // namespace game

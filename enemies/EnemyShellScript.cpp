/*
 * Handles a shell's one explosion, whichever kind of contact comes first. Both contact callbacks
 * lead to impact() with their own damage; it picks the sound, hurts the player through PlayerSide,
 * spawns the blast and hides the shell. The object itself stays a few seconds longer because its
 * AudioSource plays the sound.
 */
#include "enemies/EnemyShellScript.h"

#include "enemies/CharacterStats.h"
#include "enemies/EnemyNames.h"
#include "enemies/PlayerSide.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Renderable.h"

namespace game {

void EnemyShellScript::start() {
    engine().destroy(gameObject(), kLifetime);
}

void EnemyShellScript::onTriggerEnter(engine::Collider& other) {
    impact(other.gameObject(), kTriggerDamage);
}

void EnemyShellScript::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) impact(*collision.gameObject, kHitDamage);
}

void EnemyShellScript::impact(engine::GameObject& other, float playerDamage) {
    // One shell can touch several colliders, or report both a trigger and a collision. The flag is
    // set before anything else happens, so later contacts cost nothing.
    if (exploded_) return;
    exploded_ = true;
    engine::Engine& e = engine();
    PlayerSide* side = PlayerSide::of(e);
    auto* audio = getComponent<engine::AudioSource>();
    auto playClip = [audio](const std::shared_ptr<const engine::AudioClip>& clip) {
        if (!audio || !clip) return;
        audio->clip = clip;
        audio->play();
    };
    if (other.layer() == soldier::kPlayerLayer) {
        playClip(TankExplosion);
        // Something on the player's layer without the player's tag gets the sound but costs no
        // health.
        if (other.compareTag(soldier::kPlayerTag) && side && side->hurtRig)
            side->hurtRig(gameObject(), playerDamage);
    } else {
        // A shell in the ground costs the player only when it lands near him.
        const CharacterStats* player = PlayerSide::rig(e);
        // The distance is taken from the shell, not from what it struck, and exactly 5 still
        // counts. The cost is kHitDamage even when the contact was a trigger.
        if (player && side && side->hurtRig &&
            engine::Vec3::distance(player->transform().position(), transform().position()) <=
                kSplashRadius)
            side->hurtRig(gameObject(), kHitDamage);
        playClip(ShellExplosion);
    }
    if (ExplosionParticle) {
        engine::GameObject& blast =
            e.instantiate(*ExplosionParticle, transform().position(), transform().rotation());
        e.destroy(blast, kExplosionLifetime);
    }
    // Collider and renderers go at once, so the waiting shell neither blocks nor shows while its
    // sound plays.
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
    for (auto* r : gameObject().getComponentsInChildren<engine::Renderable>())
        r->setEnabled(false);
    e.destroy(gameObject(), kRemoveDelay);
}

}  // namespace game

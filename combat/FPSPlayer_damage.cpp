// FPSPlayer: damage, pain effects, healing and the on-foot death.
#include <algorithm>
#include <cmath>

#include "combat/CameraControl.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/LevelLoadFade.h"
#include "combat/PainFade.h"
#include "combat/WeaponBehavior.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "missions/ButtonController.h"

namespace game {

namespace {
// It is compared with the rounded bar value, so 40.4 hit points, shown as 40, already bring the
// button up.
constexpr float kEarnHealthAt = 40;     ///< HUD bar value at or below which the button shows
constexpr float kBigPainDamage = 30;    ///< damage above which the big pain sound plays
constexpr float kBigPainHealth = 40;    ///< hit points below which it plays too
constexpr float kPainFadeTime = 0.75f;  ///< s
constexpr float kPainAlphaJitter = 0.1f;
constexpr float kPainSoundGapMin = 0.5f, kPainSoundGapMax = 0.75f;  ///< s between pain sounds
constexpr int kKickRange = 100;     ///< degrees, the kick target's random bound
constexpr int kKickMinimum = 50;    ///< degrees; smaller draws are raised to it
constexpr float kKickAimShare = 3;  ///< the kick is this much smaller while aiming
constexpr float kKickBlocking = 0.025f;
constexpr float kKickMaxBlend = 0.15f;
constexpr float kDeathFade = 1.2f;  ///< s to black before the scene reloads

// Raises small draws to 50 degrees in either direction, so the camera target lies well off the
// current view: 20 becomes 50, -7 becomes -50 and 73 stays. A draw of exactly 0 passes through,
// because both tests are strict.
int kickAngle(engine::Random& r) {
    int v = r.range(kKickRange, -kKickRange);  // in (-100, 100]
    if (v > 0 && v < kKickMinimum) v = kKickMinimum;
    if (v < 0 && v > -kKickMinimum) v = -kKickMinimum;
    return v;
}
}  // namespace

void FPSPlayer::UpdateHitTime() {
    hitTime = time().time();
    hitMarkerState = false;
}

// The order matters: the block shrinks the damage first, then the hit points drop, then the bar
// and the pain effects read the new values, and death is announced last.
void FPSPlayer::ApplyDamage(float damage, engine::Transform* attacker, bool isMeleeAttack) {
    // Tested before the hit is taken, so a player who is already dead neither loses more points
    // nor sends the die message again.
    if (isDead()) {
        if (!showHpUnderZero) hitPoints = 0;
        return;
    }
    // NaN compares false with everything, so the sign test alone would let it through and turn the
    // hit points into NaN for good.
    if (!std::isfinite(damage) || damage < 0) {
        // Damage that would heal, or no number at all, is refused.
        if (!warnedBadDamage_) log().warning("FPSPlayer: damage {0} refused", damage);
        warnedBadDamage_ = true;
        return;
    }
    // The game's own callers pass no attacker, so only framework damage can be blocked.
    if (attacker && blocks(*attacker, isMeleeAttack)) {
        // Safe to dereference without a test, since blocks() returns true only when there is a
        // current weapon.
        const WeaponBehavior& w = *WeaponBehaviorComponent;
        if (otherfx && w.blockSound) otherfx->playOneShot(w.blockSound, 1);
        showBlockParticles();
        // A share of 0.5 turns a hit of 20 into 10, and the pain effects below see that reduced
        // figure as well.
        damage *= 1 - w.blockDefenseAmt;
        // Has to be set before painEffects(), which reads it to leave out the screen fade and to
        // use the small fixed kick.
        blockState = true;
    }
    timeLastDamaged = time().time();
    // Invulnerability skips the subtraction alone; the bar, the pain effects and the damage time
    // are still updated.
    if (!invulnerable) hitPoints -= damage;

    if (ButtonController* hud = ButtonController::Instance.get(); hud && hud->HealthbarObj)
        if (auto* bar = hud->HealthbarObj->getComponent<engine::Slider>()) {
            bar->setValue(engine::mathf::round(hitPoints));
            if (bar->value() <= kEarnHealthAt && hud->EarnHealthButtonObj)
                hud->EarnHealthButtonObj->setActive(true);
        }
    painEffects(damage);

    // Comes after painEffects(), which needs zoomed and blockState as they stood during the hit.
    if (!Sniper)
        if (const WeaponBehavior* w = WeaponBehaviorComponent.get(); w && w->zoomIsBlock) {
            if (w->hitCancelsBlock) {
                zoomed = false;
            } else {
                blockState = false;
            }
        }
    // Sent to the whole object, so its other components can react to the death too.
    if (isDead()) gameObject().sendMessage(kDieName, {}, engine::Receiver::Optional);
}

// The cheap refusals come first, so blockAngle is rewritten only when a hit gets as far as the
// direction test.
bool FPSPlayer::blocks(const engine::Transform& attacker, bool isMeleeAttack) {
    const WeaponBehavior* w = WeaponBehaviorComponent.get();
    if (!w || !w->zoomIsBlock || w->blockDefenseAmt <= 0 || !zoomed) return false;
    if (w->onlyBlockMelee && !isMeleeAttack) return false;
    if (w->shootStartTime + w->fireRate >= time().time()) return false;  // mid-shot
    const engine::Transform& me = transform();
    // Despite the name this is a cosine: 1 is straight ahead, 0 is to the side and -1 is behind. A
    // higher blockCoverage therefore means a narrower block. Height counts too, because the
    // direction is not flattened.
    blockAngle =
        engine::Vec3::dot((attacker.position() - me.position()).normalized(), me.forward());
    return blockAngle > w->blockCoverage;
}

void FPSPlayer::showBlockParticles() {
    engine::GameObject* fx = blockParticles.get();
    if (!fx || !mainCamObj) return;
    const engine::Transform& cam = mainCamObj->transform();
    const CameraControl* cc = CameraControlComponent.get();
    engine::Vec3 at;
    if (cc && cc->thirdPersonActive) {
        // In third person the effect starts from the body, half a unit up, and is pushed along the
        // camera's view.
        at = transform().position() + cam.forward() * blockParticlesPos + transform().up() * 0.5f;
    } else {
        // In first person the camera is the origin, and its own zoom and current distances are
        // added to the offset.
        const float ahead = blockParticlesPos + (cc ? cc->zoomDistance + cc->currentDistance : 0.f);
        at = cam.position() + cam.forward() * ahead;
    }
    fx->transform().setPosition(at);
    // Emits one burst per direct child, sized by its rate rounded to a whole number. The parent
    // test leaves out systems nested deeper and one on the effect object itself.
    for (engine::ParticleSystem* ps : fx->getComponentsInChildren<engine::ParticleSystem>())
        if (ps->gameObject().parent() == fx) ps->emit(int(std::lround(ps->rateOverTime)));
}

// The checks are chained: each pointer is read only if the one before it is set, so a non-null
// melee proves the count and all three types. The type match is exact, so an int damage is
// refused.
void FPSPlayer::ApplyDamageEmerald(std::span<const engine::Arg> DamageArray) {
    const float* damage = DamageArray.size() == 3 ? std::get_if<float>(&DamageArray[0]) : nullptr;
    const auto* attacker =
        damage ? std::get_if<engine::Ref<engine::GameObject>>(&DamageArray[1]) : nullptr;
    const bool* melee = attacker ? std::get_if<bool>(&DamageArray[2]) : nullptr;
    if (!melee) {
        log().warning("FPSPlayer: damage refused, it needs damage, attacker and melee flag");
        return;
    }
    // An empty reference is passed on as a null attacker, which means the hit cannot be blocked.
    ApplyDamage(*damage, *attacker ? &(*attacker)->transform() : nullptr, *melee);
}

void FPSPlayer::painEffects(float damage) {
    engine::Random& rnd = random();
    const float now = time().time();
    if (!blockState) {
        painFadeColor = PainColor;
        // Starts from PainColor on each hit, so the random extra does not pile up over several
        // hits.
        painFadeColor.a = PainColor.a + rnd.value() * kPainAlphaJitter;
        // The object is switched on before isActiveAndEnabled() is asked, otherwise a hidden fade
        // would fail the test and not run.
        if (painFadeObj) painFadeObj->setActive(true);
        if (PainFade* fade = painFadeComponent.get(); fade && fade->isActiveAndEnabled())
            fade->startRoutine(fade->FadeIn(painFadeColor, kPainFadeTime));
    }
    if (now > gotHitTimer) {
        if (Clip clip = painSound(damage); clip && otherfx) otherfx->playOneShot(clip, 1);
        // The gate moves even when painSound() gave no clip, so a silent blocked hit also delays
        // the next sound.
        gotHitTimer = now + rnd.range(kPainSoundGapMin, kPainSoundGapMax);
    }
    const CameraControl* cc = CameraControlComponent.get();
    if (mainCamObj && !(cc && cc->thirdPersonActive)) {
        const int a = kickAngle(rnd), b = kickAngle(rnd);
        engine::Transform& cam = mainCamObj->transform();
        const engine::Vec3 e = cam.localEulerAngles();
        // The target is built from the present local angles, changing pitch and yaw but keeping
        // the roll.
        const engine::Quat target = engine::Quat::euler(e.x - float(a), e.y - float(b), e.z);
        float blend = damage / (painScreenKickAmt * 10);
        const WeaponBehavior* w = WeaponBehaviorComponent.get();
        if (zoomed && !(w && w->zoomIsBlock)) blend /= kKickAimShare;
        // Replaces the damage-based value, so a blocked hit kicks equally whatever its size.
        if (blockState) blend = kKickBlocking;
        // At the cap of 0.15 a target 100 degrees away on one axis turns the camera by about 15
        // degrees.
        blend = engine::mathf::clamp(blend, 0.f, kKickMaxBlend);
        cam.setLocalRotation(engine::Quat::slerp(cam.localRotation(), target, blend));
    }
}

// Holding breath wins over everything, even a block. Otherwise a blocked hit is silent. The hit
// points are those left after the hit, and both limits are strict, so 30 damage that leaves 40
// points gets the little sound.
FPSPlayer::Clip FPSPlayer::painSound(float damage) const {
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (!walker || walker->holdingBreath) return painDrown;
    if (blockState || !painBig || !painLittle) return nullptr;
    return damage > kBigPainDamage || hitPoints < kBigPainHealth ? painBig : painLittle;
}

void FPSPlayer::Die() {
    bulletTimeActive = false;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const Clip& clip = walker && walker->drowning ? dieDrown : die;
    if (otherfx && clip) otherfx->playOneShot(clip, 1);
    if (FPSRigidBodyWalker* w = FPSWalkerComponent.get()) w->stopInput();
    if (LevelLoadFade* fade = levelLoadFadeRef.get()) {
        // Stops a fade that may still be running, so it does not compete with the one to black.
        fade->stopAllRoutines();
        fade->FadeAndLoadLevel(engine::Color::black(), kDeathFade, false);
    } else {
        engine().reloadScene();
    }
}

// Takes the same way back into the level as Die(), but without the death sound, and it also marks
// the restart and stops the weapon firing.
void FPSPlayer::RestartMap() {
    if (LevelLoadFade* fade = levelLoadFadeRef.get()) {
        fade->stopAllRoutines();
        fade->FadeAndLoadLevel(engine::Color::black(), kDeathFade, false);
    } else {
        engine().reloadScene();
    }
    restarting = true;
    if (FPSRigidBodyWalker* w = FPSWalkerComponent.get()) w->stopInput();
    if (WeaponBehavior* wb = WeaponBehaviorComponent.get()) wb->shooting = false;
}

void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (isDead() || !std::isfinite(healAmt)) return;
    // Caps instead of refusing: 190 plus 25 would be 215 and ends at the maximum of, say, 200.
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt < 0 && !isHungryThirsty) {
        // A negative heal hurts by its size; it never raises the hit points.
        ApplyDamage(-healAmt);
    } else {
        // Hunger and thirst also come here with negative amounts, which lowers the points without
        // the pain effects of ApplyDamage().
        hitPoints += healAmt;
    }
}

}  // namespace game

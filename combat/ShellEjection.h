// On each pooled shell: it follows the weapon view for a moment after ejection (so that it
// leaves the weapon as the player sees it), then falls free, sounds once when it first lands,
// and goes back to the pool after the weapon's shellDuration.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Rigidbody;
class Time;
}  // namespace engine

namespace game {

class FPSPlayer;
class FPSRigidBodyWalker;
class PlayerWeapons;
class WeaponBehavior;

class ShellEjection : public engine::Behaviour<ShellEjection> {
public:
    static constexpr float kMaxSpin = 1000;       ///< rad/s an ejected shell may spin
    static constexpr float kSoundVolume = 0.75f;  ///< of the landing sound
    static constexpr float kSoundMinDistance = 1, kSoundMaxDistance = 500;  ///< m
    /// s at rest before a spent shell stops being simulated (nothing plays with it). Every
    /// awake shell is a large share of a firing frame's physics, and at 10 rounds a second
    /// some ten are awake at once, so a landed shell is let go of quickly.
    static constexpr float kSleepDelay = 0.1f;
    /// m/s and rad/s under which a spent shell counts as lying still: it may still slide a
    /// few centimetres or spin on its side where it lies, which would keep it simulated to
    /// the end of its life. Gravity passes the speed within a few hundredths of a second, so
    /// a shell in flight never counts as lying still.
    static constexpr float kRestSpeed = 0.3f, kRestSpin = 40;

    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;  ///< the weapon that ejected it
    engine::Ref<engine::Rigidbody> RigidbodyComponent;    ///< its own body
    engine::Ref<engine::Rigidbody> PlayerRigidbodyComponent;
    engine::Ref<engine::GameObject> playerObj, gunObj, myTransform;
    std::vector<std::shared_ptr<const engine::AudioClip>> shellSounds;  ///< designer
    bool parentState = true;  ///< still follows the weapon
    bool soundState = true;   ///< the landing sound has not played
    float shellRotateUp = 0, shellRotateSide = 0;
    float shellRemovalTime = 0;  ///< s, game clock: back to the pool
    int shellDuration = 0;       ///< s
    float startTime = 0;         ///< s, game clock: ejected
    int RBPoolIndex = 0;         ///< the pool entry it came from
    bool dzAiming = false;       ///< ejected while dead-zone aiming

    static void reflect(engine::Reflector<ShellEjection>& r);

    void awake() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& c) override;

    /// The weapon has placed, parented and pushed the shell: spin it and start its clock.
    void InitializeShell();
    /// Each frame until the shell leaves the weapon view and falls free.
    engine::Routine CalcShellPos();

private:
    /// Unparents the shell, giving it `inherited` as a velocity change.
    void detach(const engine::Vec3& inherited);
    engine::RoutineHandle calc_;
    /// The engine's clock, kept at awake: each live shell asks it every frame whether its
    /// time is up.
    const engine::Time* clock_ = nullptr;
};

}  // namespace game

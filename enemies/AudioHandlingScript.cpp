/*
 * Switches a tank's sounds by setting the volumes of their sources to 1 or 0. The volumes are the
 * only sound state kept here, and a source that is not set is skipped. Only the gun is also played
 * from here, so each shot is heard from its beginning.
 */
#include "enemies/AudioHandlingScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace game {

engine::ClassWide<engine::Ref<AudioHandlingScript>> AudioHandlingScript::Instance;

namespace {

void setVolume(const engine::Ref<engine::AudioSource>& source, float volume) {
    if (engine::AudioSource* s = source.get()) s->volume = volume;
}

}  // namespace

void AudioHandlingScript::start() {
    // An inactive tank neither becomes Instance nor touches its volumes.
    if (!gameObject().activeInHierarchy()) return;
    Instance = this;
    setVolume(RunningEngine, 0);
    setVolume(Shoot, 0);
    setVolume(Brakes, 0);
    setVolume(IdleEngine, 1);
    setVolume(Turret, 0);
    // Takes back the idle volume of 1 set above, so both engine sounds end at 0.
    StopSound();
}

void AudioHandlingScript::ShootSound() {
    if (engine::AudioSource* s = Shoot.get()) {
        s->volume = 1;
        s->play();
    }
}

void AudioHandlingScript::RunningEngineSound() {
    setVolume(RunningEngine, 1);
}
void AudioHandlingScript::StopRunningEngineSound() {
    setVolume(RunningEngine, 0);
}
void AudioHandlingScript::IdleEngineSound() {
    setVolume(IdleEngine, 1);
}
void AudioHandlingScript::StopIdleEngineSound() {
    setVolume(IdleEngine, 0);
}
void AudioHandlingScript::BrakeSound() {
    setVolume(Brakes, 1);
}
void AudioHandlingScript::StopBrakeSound() {
    setVolume(Brakes, 0);
}
void AudioHandlingScript::StopSound() {
    setVolume(IdleEngine, 0);
    setVolume(RunningEngine, 0);
}

}  // namespace game

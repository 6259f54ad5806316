#include "combat/TempAudioTimer.h"

#include "engine/audio/AudioSource.h"

namespace game {

void TempAudioTimer::reflect(engine::Reflector<TempAudioTimer>& r) {
    r.method("DeactivateTimer", &TempAudioTimer::DeactivateTimer);
}

void TempAudioTimer::awake() {
    obj = &gameObject();
    if (!aSource) aSource = gameObject().getComponent<engine::AudioSource>();
}

engine::Routine TempAudioTimer::DeactivateTimer() {
    co_await engine::WaitSeconds{aSource ? aSource->clipLength() : 0.f};
    if (obj) obj->setActive(false);
}

void TempAudioTimer::restartTimer() {
    stopRoutine(timer_);
    timer_ = startRoutine(DeactivateTimer());
}

}  // namespace game

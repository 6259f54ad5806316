#include "combat/TempAudioTimer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace game {

void TempAudioTimer::reflect(engine::Reflector<TempAudioTimer>& r) {
    r.method("DeactivateTimer", &TempAudioTimer::DeactivateTimer);
}

void TempAudioTimer::awake() {
    obj = &gameObject();
    if (!aSource) aSource = gameObject().getComponent<engine::AudioSource>();
}

double TempAudioTimer::clipEnd() const {
    return time().timeAsDouble() + double(aSource ? aSource->clipLength() : 0.f);
}

engine::Routine TempAudioTimer::DeactivateTimer() {
    end_ = clipEnd();
    // A new sound on the entry moves the end on: the wait goes on to the new end.
    do {
        co_await engine::WaitSeconds{float(end_ - time().timeAsDouble())};
    } while (time().timeAsDouble() + engine::Time::kClockSlack < end_);  // as the wait counts
    if (obj) obj->setActive(false);
}

void TempAudioTimer::restartTimer() {
    // A later end moves the running wait on, which allocates nothing; an earlier one (a
    // shorter clip) needs a wait of its own.
    if (const double end = clipEnd(); end >= end_ && engine().routines().isRunning(timer_)) {
        end_ = end;
        return;
    }
    stopRoutine(timer_);
    timer_ = startRoutine(DeactivateTimer());
}

}  // namespace game

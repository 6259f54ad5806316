// On each pooled positional sound (registry entry 0 of the object pool): the source that
// plays and the wait that hands the entry back when the clip is over.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class AudioSource;
}

namespace game {

class TempAudioTimer : public engine::Behaviour<TempAudioTimer> {
public:
    engine::Ref<engine::AudioSource> aSource;  ///< designer; else the object's own source
    engine::Ref<engine::GameObject> obj;       ///< own object, found when it wakes

    static void reflect(engine::Reflector<TempAudioTimer>& r);

    void awake() override;
    /// Waits the clip's length in game time, then switches the entry off. A new sound on the
    /// same entry replaces a wait still running.
    engine::Routine DeactivateTimer();
    /// Starts DeactivateTimer, or moves the end of the one still running to this clip's.
    void restartTimer();

private:
    /// The game clock's time when the clip now playing is over, s.
    double clipEnd() const;
    engine::RoutineHandle timer_;
    double end_ = 0;  ///< s, game clock: the entry switches off
};

}  // namespace game

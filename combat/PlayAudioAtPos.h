// Positional one-shot sounds on the object pool's sound entries (registry index 0), so that
// impacts, shells and pickups create no objects when they sound.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/math/Vec.h"

namespace engine {
class AudioSource;
}

namespace game {

class PlayAudioAtPos {
public:
    /// Plays `clip` at `pos` on the pool's next sound entry with these settings (`blend`:
    /// spatial blend 0..1; distances in m) and returns the source that plays; the entry
    /// frees itself when the clip is over. Null when the scene has no pool or the entry
    /// carries no TempAudioTimer with a source (one log line).
    static engine::AudioSource* PlayClipAt(std::shared_ptr<const engine::AudioClip> clip,
                                           const engine::Vec3& pos, float vol, float blend,
                                           float pitch, float minDist, float maxDist);
};

}  // namespace game

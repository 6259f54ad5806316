// A sound emitter on a game object: plays its clip (looping or once), one-shots on top, and
// scheduled starts on the audio clock, heard in 2D or from its position in the world.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

/// How a positional source fades with distance d (clamped to [minDistance, maxDistance]):
/// Logarithmic: minDistance / d; Linear: 1 - (d - min) / (max - min).
enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Behaviour<AudioSource> {
public:
    static constexpr float kDefaultMaxDistance = 500;  ///< m
    static constexpr float kMaxPan = 1;                ///< panStereo in [-1, 1]

    // Designer values.
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  ///< [0, 1]
    float pitch = 1;   ///< playback-rate factor [0, Voice::kMaxPitch]
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;                  ///< plays the clip each time the source is enabled
    float spatialBlend = 0;                   ///< 0: 2D, 1: fully positional
    float panStereo = 0;                      ///< -1 left .. 1 right, for the 2D part
    float minDistance = 1;                    ///< m; full volume inside
    float maxDistance = kDefaultMaxDistance;  ///< m; no further fading beyond
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    bool ignoreListenerPause = false;   ///< keeps playing while the listener is paused
    bool ignoreListenerVolume = false;  ///< not scaled by the listener volume

    static void reflect(Reflector<AudioSource>& r);

    AudioSource() = default;
    AudioSource(const AudioSource&) = default;  ///< the designer values; playback is fresh
    ~AudioSource() override;

    void onEnable() override;
    void onDisable() override;

    /// Plays `clip` from the start (or from a time set while stopped), replacing what the
    /// source was playing; its one-shots go on.
    void play();
    /// Plays `oneShot` once on top of everything else, at volume x `volumeScale`; it follows
    /// the source's position, pitch, pause and stop.
    void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    /// Like play, but starting on the sample of the audio clock at `dspTime` s (at once when
    /// that has passed).
    void playScheduled(double dspTime);
    /// Ends the clip started by play or playScheduled at `dspTime` s on the audio clock.
    void setScheduledEndTime(double dspTime);
    void stop();  ///< the clip and every one-shot
    void pause();
    void unPause();
    /// A clip or one-shot is playing or scheduled, and the source is not paused.
    bool isPlaying() const;
    bool isPaused() const { return playback_.paused; }

    /// Seconds into the clip started by play.
    float time() const;
    /// Moves the playing clip to `seconds`, or sets where the next play starts.
    void setTime(float seconds);
    /// Seconds; 0 without a clip.
    float clipLength() const { return clip ? clip->length() : 0; }

    /// The distance gain of these settings at `distance` m, in [0, 1].
    float attenuation(float distance) const {
        return attenuation(rolloffMode, distance, minDistance, maxDistance);
    }
    /// The distance gain at `distance` m in [0, 1]: 1 inside `minDistance`, constant beyond
    /// `maxDistance`.
    static float attenuation(AudioRolloffMode mode, float distance, float minDistance,
                             float maxDistance);

private:
    friend class AudioSystem;

    /// Runtime state: not copied with the designer values.
    struct Playback {
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }

        AudioSystem* system = nullptr;  ///< set while enabled
        std::shared_ptr<Voice> main;
        struct OneShot {
            std::shared_ptr<Voice> voice;
            float scale;
        };
        std::vector<OneShot> oneShots;
        bool paused = false;
        float startAt = 0;          ///< s into the clip for the next play
        bool warnedNoClip = false;  ///< refusals are logged once until a sound plays
        bool warnedIdle = false;
    };

    bool canPlay(const char* what, const std::shared_ptr<const AudioClip>& c);
    void startMain(int64_t startFrame);
    /// Pushes volume, position, pitch and pause to the voices and drops finished ones; the
    /// audio module calls it each frame.
    void refresh();
    void applyTo(Voice& v, float scale) const;

    Playback playback_;
};

}  // namespace engine

// The audio module: owns the mixer and its output (the sound card, or silence at the
// simulated rate in headless runs), the listeners and sources, positional one-shots, the
// listener volume and pause, the audio clock and speech. Runs in the late frame.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Speech.h"
#include "engine/audio/Voice.h"
#include "engine/audio/VoicePool.h"
#include "engine/core/System.h"
#include "engine/core/math/Vec.h"

namespace engine {

class AudioListener;
class Engine;

class AudioSystem : public System {
public:
    /// Where the mix goes.
    enum class Output {
        Auto,     ///< Silent when SDL_AUDIODRIVER is "dummy" (headless runs), else Device
        Device,   ///< the sound card; Silent (with a log line) when it cannot be opened
        Silent,   ///< mixed into nothing each frame, frame time x rate frames
        Offline,  ///< nothing mixes by itself: the owner calls render (tests, tools)
    };
    struct Settings {
        Output output = Output::Auto;
        int rate = Mixer::kDefaultRate;  ///< Hz
        int deviceBufferFrames = AudioDevice::kDefaultBufferFrames;
    };
    /// Sounds placed in the world with playClipAtPoint fade like a default source.
    static constexpr float kPointMinDistance = 1;    ///< m
    static constexpr float kPointMaxDistance = 500;  ///< m
    /// How far a fully positional sound moves towards one side (1: silent in the other ear).
    static constexpr float kSpatialPanWidth = 0.8f;

    explicit AudioSystem(Engine& engine);
    AudioSystem(Engine& engine, Settings settings);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Device, Silent or Offline: what is in use after start-up.
    Output output() const { return output_; }
    int outputRate() const { return mixer_.rate(); }  ///< Hz
    /// The audio clock: seconds of sound mixed since start.
    double dspTime() const { return mixer_.time(); }

    /// Scales everything not set to ignore it; clamped to [0, 1].
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);
    /// While set, every source is held except those that ignore the listener pause.
    bool listenerPaused() const { return listenerPaused_; }
    void setListenerPaused(bool paused);
    /// The listener that hears: the enabled one enabled last; null when none is.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

    /// Plays `clip` once at a point in the world (a temporary, fully positional voice with
    /// logarithmic roll-off). A missing clip is a log line and a no-op.
    void playClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position,
                         float volume = 1);
    /// Plays `clip` once, not positional, at `volume` (interface sounds, speech); the voice
    /// is returned for stopping and polling; null when it did not start.
    std::shared_ptr<Voice> play2D(std::shared_ptr<const AudioClip> clip, float volume = 1);
    /// A clip by resource path: one registered in code (Resources::put), else a WAV file
    /// under the content folder, with or without ".wav". Missing or unreadable: a log line
    /// and null.
    std::shared_ptr<const AudioClip> loadClip(std::string_view path);

    Speech& speech() { return speech_; }
    Mixer& mixer() { return mixer_; }
    /// Offline output: mixes the next `frames` frames into `out` (stereo interleaved).
    void render(float* out, int frames) { mixer_.render(out, frames); }

    void lateFrame() override;
    void sceneUnloading(Scene&) override;
    void applicationPause(bool paused) override;
    void dump(Dump& dump) override;

    // Plumbing for the components.
    void addSource(AudioSource& s);
    void removeSource(AudioSource& s);
    void addListener(AudioListener& l);
    void removeListener(AudioListener& l);
    /// A voice for `clip`, not yet started (in the memory of a freed one when there is one).
    std::shared_ptr<Voice> newVoice(std::shared_ptr<const AudioClip> clip) {
        return voices_.make(std::move(clip));
    }
    /// Starts a voice; false (and one log line until one starts again) when the mixer is full.
    bool startVoice(const std::shared_ptr<Voice>& v);

    /// Where a sound is and how it is heard, for the gain computation.
    struct Placement {
        float volume = 1;  ///< the source's volume times any one-shot scale
        float pan = 0;     ///< 2D pan
        float spatialBlend = 0;
        Vec3 position;
        AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
        float minDistance = 1, maxDistance = AudioSource::kDefaultMaxDistance;
        bool ignoreListenerVolume = false;
    };
    /// Linear left and right gains of a sound placed so, as the current listener hears it.
    void gains(const Placement& p, float& left, float& right) const;

private:
    struct Temporary {
        std::shared_ptr<Voice> voice;
        Placement placement;
    };
    void refreshTemporary(Temporary& t) const;

    Engine& engine_;
    Mixer mixer_;
    VoicePool voices_;
    AudioDevice device_;
    Output output_ = Output::Silent;
    double pendingFrames_ = 0;  ///< Silent output: frames owed to the clock
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<Temporary> temporaries_;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    bool fullLogged_ = false;
    Speech speech_;
};

}  // namespace engine

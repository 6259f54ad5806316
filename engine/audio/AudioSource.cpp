/*
 * Turns the designer values of a source into running voices on the audio system. A play call
 * passes a common check, gets a voice from the system, sets its gains, pitch and pause state, and
 * then starts it. One main voice carries the clip, while one-shots sit in a list beside it with
 * their own volume scale. Later changes to the settings reach the voices through refresh(), and
 * disabling the source stops them all and forgets the system.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioSource::reflect(Reflector<AudioSource>& r) {
    r.field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("panStereo", &AudioSource::panStereo)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unPause);
}

// Acts just when the source is still registered, since onDisable has otherwise cleared the system
// pointer. Voices are stopped before the source leaves the system.
AudioSource::~AudioSource() {
    if (playback_.system) {
        stop();
        playback_.system->removeSource(*this);
    }
}

void AudioSource::onEnable() {
    playback_.system = engine().system<AudioSystem>();
    if (!playback_.system) {
        log().warning("AudioSource on '{0}' is silent: no audio module", gameObject().name());
        return;
    }
    playback_.system->addSource(*this);
    // The clip is tested here so that a source without one, used just for one-shots, does not log
    // a warning when enabled.
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
    if (playback_.system) playback_.system->removeSource(*this);
    playback_.system = nullptr;
}

// Common gate of the play calls; on true, the system pointer and the clip are both set. Each kind
// of refusal is logged once, and passing both checks re-arms the two messages.
bool AudioSource::canPlay(const char* what, const std::shared_ptr<const AudioClip>& c) {
    if (!playback_.system || !isActiveAndEnabled()) {
        if (!playback_.warnedIdle)
            log().info("AudioSource on '{0}': {1} ignored, the source is not enabled",
                       gameObject().name(), what);
        playback_.warnedIdle = true;
        return false;
    }
    if (!c) {
        if (!playback_.warnedNoClip)
            log().warning("AudioSource on '{0}': {1} without a clip", gameObject().name(), what);
        playback_.warnedNoClip = true;
        return false;
    }
    playback_.warnedNoClip = playback_.warnedIdle = false;
    return true;
}

// Needs canPlay() to have passed, as it uses the system and the clip unchecked. Replaces the main
// voice and leaves the one-shots running.
void AudioSource::startMain(int64_t startFrame) {
    if (playback_.main) playback_.main->stop();
    playback_.main = playback_.system->newVoice(clip);
    playback_.main->seek(playback_.startAt);
    playback_.main->setLoop(loop);
    playback_.main->setStartFrame(startFrame);
    // The start offset serves one play; the next one begins at 0 unless setTime() sets it again.
    playback_.startAt = 0;
    playback_.paused = false;
    // Settings go in before the voice starts, so that its first block is already rendered with
    // them.
    applyTo(*playback_.main, 1);
    // A voice the system refuses is dropped, so isPlaying() does not report it.
    if (!playback_.system->startVoice(playback_.main)) playback_.main.reset();
    // Clearing the pause flag applies to the whole source, so one-shots held by an earlier pause()
    // must be told as well.
    for (auto& o : playback_.oneShots)
        applyTo(*o.voice, o.scale);
}

void AudioSource::play() {
    if (canPlay("play", clip)) startMain(Voice::kNow);
}

void AudioSource::playScheduled(double dspTime) {
    if (!std::isfinite(dspTime)) {
        log().warning("AudioSource on '{0}': playScheduled at a time that is not a number",
                      gameObject().name());
        return;
    }
    if (canPlay("playScheduled", clip))
        startMain(std::max<int64_t>(playback_.system->mixer().frameAt(dspTime), 0));
}

void AudioSource::setScheduledEndTime(double dspTime) {
    if (!playback_.main || !playback_.system || std::isnan(dspTime)) return;
    playback_.main->setEndFrame(playback_.system->mixer().frameAt(dspTime));
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!canPlay("playOneShot", oneShot)) return;
    // A scale above 1 is allowed: 2 on a source at volume 0.5 plays the one-shot at full level.
    if (!std::isfinite(volumeScale) || volumeScale < 0) {
        log().warning("AudioSource on '{0}': one-shot volume scale {1} refused",
                      gameObject().name(), volumeScale);
        return;
    }
    auto v = playback_.system->newVoice(std::move(oneShot));
    applyTo(*v, volumeScale);
    if (!playback_.system->startVoice(v)) return;
    // Finished one-shots are dropped each frame, so the list stays as long as what plays.
    playback_.oneShots.push_back({std::move(v), volumeScale});
}

void AudioSource::stop() {
    // The voices were also handed to the audio system, so they are stopped explicitly before the
    // pointers are released.
    if (playback_.main) playback_.main->stop();
    playback_.main.reset();
    for (auto& o : playback_.oneShots)
        o.voice->stop();
    playback_.oneShots.clear();
    playback_.paused = false;
    playback_.startAt = 0;
}

void AudioSource::pause() {
    // The flag belongs to the source, not to a voice: a one-shot started while it is set begins
    // paused, while play() clears it.
    playback_.paused = true;
    refresh();
}

void AudioSource::unPause() {
    playback_.paused = false;
    refresh();
}

bool AudioSource::isPlaying() const {
    if (playback_.paused) return false;
    if (playback_.main && !playback_.main->finished()) return true;
    return std::any_of(playback_.oneShots.begin(), playback_.oneShots.end(),
                       [](const Playback::OneShot& o) { return !o.voice->finished(); });
}

float AudioSource::time() const {
    // Once the main voice has ended, this reports the pending start offset, which is 0 unless
    // setTime() has set one.
    if (playback_.main && !playback_.main->finished()) return float(playback_.main->position());
    return playback_.startAt;
}

void AudioSource::setTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        log().warning("AudioSource on '{0}': time {1} refused", gameObject().name(), seconds);
        return;
    }
    seconds = std::min(seconds, clipLength());
    if (playback_.main && !playback_.main->finished())
        playback_.main->seek(seconds);
    else
        playback_.startAt = seconds;
}

float AudioSource::attenuation(AudioRolloffMode mode, float distance, float minDistance,
                               float maxDistance) {
    if (!(distance > minDistance)) return 1;  // also NaN
    const float lo = std::max(minDistance, 0.0f);
    // Raising the maximum to at least the minimum keeps the range from inverting; if both are
    // equal, Linear drops to 0 just outside it.
    const float hi = std::max(maxDistance, lo);
    const float d = std::min(distance, hi);
    if (mode == AudioRolloffMode::Linear)
        return hi > lo ? std::clamp(1 - (d - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
    // Logarithmic with minimum 1 and maximum 50 at 1000 m: d is held at 50, giving 0.02. Linear
    // from 1 to 11 at 6 m gives 1 - 5 / 10 = 0.5.
    return d > 0 ? std::clamp(lo / d, 0.0f, 1.0f) : 1.0f;
}

void AudioSource::applyTo(Voice& v, float scale) const {
    if (!playback_.system) return;
    AudioSystem::Placement p;
    // The volume is clamped before scaling, so the one-shot's scale can still lift the result
    // above 1. A volume that is not finite counts as silence.
    p.volume = mute ? 0 : std::clamp(std::isfinite(volume) ? volume : 0, 0.0f, 1.0f) * scale;
    p.pan = std::isfinite(panStereo) ? std::clamp(panStereo, -kMaxPan, kMaxPan) : 0;
    p.spatialBlend = std::isfinite(spatialBlend) ? std::clamp(spatialBlend, 0.0f, 1.0f) : 0;
    p.position = transform().position();
    p.rolloff = rolloffMode;
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.ignoreListenerVolume = ignoreListenerVolume;
    float left = 0, right = 0;
    playback_.system->gains(p, left, right);
    v.setGains(left, right);
    v.setPitch(std::isfinite(pitch) ? pitch : 1);
    // The source's own pause holds regardless of ignoreListenerPause, which exempts it from the
    // listener's pause alone.
    v.setPaused(playback_.paused || (playback_.system->listenerPaused() && !ignoreListenerPause));
}

void AudioSource::refresh() {
    if (playback_.main) {
        if (playback_.main->finished()) {
            playback_.main.reset();
        } else {
            // Sent again on each refresh, so switching loop off during playback lets the current
            // pass run out.
            playback_.main->setLoop(loop);
            applyTo(*playback_.main, 1);
        }
    }
    auto& shots = playback_.oneShots;
    // Finished one-shots go first, so settings are pushed just to voices that can still sound.
    shots.erase(std::remove_if(shots.begin(), shots.end(),
                               [](const Playback::OneShot& o) { return o.voice->finished(); }),
                shots.end());
    for (auto& o : shots)
        applyTo(*o.voice, o.scale);
}

}  // namespace engine

/*
 * Settles where the mix goes, turns each sound's placement into left and right gains, and keeps
 * voices in step with the listener. A one-shot gets a voice from the pool, then its gains and
 * pause state, and only then goes to the mixer, so it begins at the right level. It also joins a
 * list that the late frame prunes and refreshes. That late frame moves the clock too when the
 * output is silent, and has the mixer free its ended voices. With a device open, mixing runs on
 * another thread while these methods change the voices.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/Wav.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

bool dummyDriverRequested() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::string_view(driver) == "dummy";
}

std::string_view outputName(AudioSystem::Output o) {
    switch (o) {
        case AudioSystem::Output::Auto:
            return "auto";
        case AudioSystem::Output::Device:
            return "device";
        case AudioSystem::Output::Silent:
            return "silent";
        case AudioSystem::Output::Offline:
            return "offline";
    }
    return "?";
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : AudioSystem(engine, Settings()) {}

// speech_ is declared last in the class, so the mixer, voice pool and lists it can reach through
// *this already exist when it is built.
AudioSystem::AudioSystem(Engine& engine, Settings settings)
    : engine_(engine), mixer_(settings.rate), speech_(*this, engine.log()) {
    Output want = settings.output;
    // Only Auto looks at the environment. A caller that asks for Device gets an attempt to open
    // one even under the dummy driver.
    if (want == Output::Auto) want = dummyDriverRequested() ? Output::Silent : Output::Device;
    output_ = want;
    if (want == Output::Device) {
        if (device_.open(mixer_, settings.deviceBufferFrames)) {
            engine_.log().info("audio: {0} Hz stereo on the '{1}' driver", mixer_.rate(),
                               device_.driver());
        } else {
            engine_.log().warning("audio: no sound device ({0}); mixing silently", device_.error());
            // Falling back to Silent makes lateFrame advance the clock; with Device kept here,
            // dspTime would stand still and no voice would reach its end.
            output_ = Output::Silent;
        }
    }
}

// Speech stops first, while the device, the mixer and the temporaries it may be using are still
// whole.
AudioSystem::~AudioSystem() {
    speech_.stop();
    device_.close();  // the callback thread ends before the mixer goes
}

void AudioSystem::setListenerVolume(float volume) {
    // NaN would pass through clamp into the gains, so a non-finite value, +infinity included,
    // becomes 0. Voices take up the new volume at their next refresh, not here.
    listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

// Refreshes the voices at once instead of leaving it to lateFrame, so the next mixed block already
// sees the change.
void AudioSystem::setListenerPaused(bool paused) {
    listenerPaused_ = paused;
    for (AudioSource* s : sources_)
        s->refresh();
    for (Temporary& t : temporaries_)
        refreshTemporary(t);
}

// The blend moves both volume and pan from their 2D values towards the positional ones. With
// volume 1, pan 0, fade 0.25, a sound directly to the right (side 0.8) and blend 0.5, volume
// becomes 0.625 and pan 0.4, giving left 0.375 and right 0.625. With no listener both gains stay
// 0.
void AudioSystem::gains(const Placement& p, float& left, float& right) const {
    left = right = 0;
    const AudioListener* l = listener();
    if (!l) return;
    float volume = p.volume * (p.ignoreListenerVolume ? 1.0f : listenerVolume_);
    float pan = p.pan;
    if (p.spatialBlend > 0) {
        const Transform& ears = l->transform();
        const Vec3 offset = p.position - ears.position();
        const float distance = offset.length();
        const float fade =
            AudioSource::attenuation(p.rolloff, distance, p.minDistance, p.maxDistance);
        // A sound at the listener's own position has no direction, and dividing by its distance
        // would give NaN; it stays centred.
        float side = 0;
        if (distance > 1e-4f)
            side = ears.inverseTransformDirection(offset / distance).x * kSpatialPanWidth;
        volume *= 1 + (fade - 1) * p.spatialBlend;
        pan += (side - pan) * p.spatialBlend;
    }
    // Balance: the far side fades, the near side stays at full volume.
    left = volume * (pan > 0 ? 1 - pan : 1);
    right = volume * (pan < 0 ? 1 + pan : 1);
}

void AudioSystem::refreshTemporary(Temporary& t) const {
    float left = 0, right = 0;
    gains(t.placement, left, right);
    t.voice->setGains(left, right);
    t.voice->setPaused(listenerPaused_);
}

// The result tells callers whether to keep the voice: a refused one is not added to temporaries_.
bool AudioSystem::startVoice(const std::shared_ptr<Voice>& v) {
    if (mixer_.start(v)) {
        fullLogged_ = false;
        return true;
    }
    if (!fullLogged_)
        engine_.log().warning("audio: {0} voices already playing; '{1}' not played",
                              Mixer::kMaxVoices, v && v->clip() ? v->clip()->name() : "?");
    fullLogged_ = true;
    return false;
}

void AudioSystem::playClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position,
                                  float volume) {
    if (!clip) {
        engine_.log().warning("audio: playClipAtPoint without a clip");
        return;
    }
    Temporary t{voices_.make(std::move(clip)), {}};
    // There is no upper limit, so a volume above 1 amplifies; negative and non-finite values
    // become 0.
    t.placement.volume = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
    t.placement.spatialBlend = 1;
    t.placement.position = position;
    t.placement.minDistance = kPointMinDistance;
    t.placement.maxDistance = kPointMaxDistance;
    // Must come before startVoice: the mixing thread may take the voice as soon as it is handed
    // over, and it adopts the gains it finds in the first block.
    refreshTemporary(t);
    if (startVoice(t.voice)) temporaries_.push_back(std::move(t));
}

// spatialBlend keeps its default of 0, so gains ignores the position and sceneUnloading lets the
// voice play on.
std::shared_ptr<Voice> AudioSystem::play2D(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip) {
        engine_.log().warning("audio: play2D without a clip");
        return nullptr;
    }
    Temporary t{voices_.make(std::move(clip)), {}};
    t.placement.volume = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
    refreshTemporary(t);
    if (!startVoice(t.voice)) return nullptr;
    // Copied, not moved, because t.voice is still returned below. List and caller share the voice,
    // so dropping the returned pointer does not cut the sound.
    temporaries_.push_back(t);
    return t.voice;
}

std::shared_ptr<const AudioClip> AudioSystem::loadClip(std::string_view path) {
    Resources& res = engine_.resources();
    if (auto made = res.get<AudioClip>(path)) return made;
    // One cache entry per file, however the path was spelt.
    std::string file(path);
    // For "click", "click.wav" is preferred and a file named plain "click" is used only if that is
    // absent.
    if (!file.ends_with(".wav") && res.exists(file + ".wav")) {
        file += ".wav";
    } else if (!res.exists(file)) {
        engine_.log().warning("audio clip '{0}' not found", path);
        return nullptr;
    }
    Log& log = engine_.log();
    return res.loadCached<AudioClip>(
        file, [&](const std::string& bytes) { return decodeWav(bytes, file, log); });
}

// Gains are settled before the silent clock moves, so the frame is processed with its own
// placements. A temporary that ends during that advance leaves the list on the next frame.
void AudioSystem::lateFrame() {
    speech_.poll();  // a line the worker finished joins this frame's mix
    for (AudioSource* s : sources_)
        s->refresh();
    temporaries_.erase(std::remove_if(temporaries_.begin(), temporaries_.end(),
                                      [](const Temporary& t) { return t.voice->finished(); }),
                       temporaries_.end());
    for (Temporary& t : temporaries_)
        refreshTemporary(t);

    if (output_ == Output::Silent) {
        // Headless: the clock follows the simulated frame time.
        pendingFrames_ += double(engine_.time().unscaledDeltaTime()) * mixer_.rate();
        auto owed = int64_t(pendingFrames_);
        pendingFrames_ -= double(owed);
        while (owed > 0) {
            // Nobody hears it: the voices move on without being summed.
            const int n = int(std::min<int64_t>(owed, Mixer::kMaxBlockFrames));
            mixer_.advance(n);
            owed -= n;
        }
    }
    mixer_.collect();
}

// The stopped entries stay listed until lateFrame finds their voices finished.
void AudioSystem::sceneUnloading(Scene&) {
    // Sounds placed in the world belong to the scene that placed them; speech goes on.
    for (Temporary& t : temporaries_)
        if (t.placement.spatialBlend > 0) t.voice->stop();
}

void AudioSystem::applicationPause(bool paused) {
    // listenerPaused_ is left alone, so a pause set by the game still holds when the application
    // resumes.
    device_.setPaused(paused);
}

void AudioSystem::dump(Dump& dump) {
    dump.json()["audio"] = {
        {"output", std::string(outputName(output_))},
        {"dspTime", dspTime()},
        {"voices", mixer_.voiceCount()},
        {"listenerVolume", listenerVolume_},
        {"listenerPaused", listenerPaused_},
        {"listener", listener() ? listener()->gameObject().path() : std::string()},
        {"speaking", speech_.isSpeaking()},
    };
}

void AudioSystem::addSource(AudioSource& s) {
    // A duplicate would outlive a single removeSource and leave a dangling pointer behind.
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

// The last entry fills the gap, so order is lost, which does no harm as sources are refreshed
// independently.
void AudioSystem::removeSource(AudioSource& s) {
    auto it = std::find(sources_.begin(), sources_.end(), &s);
    if (it == sources_.end()) return;
    *it = sources_.back();
    sources_.pop_back();
}

// Adding again moves the listener to the back, where listener() looks. After A, B, A the list is
// B, A and A hears; removing A hands hearing back to B.
void AudioSystem::addListener(AudioListener& l) {
    removeListener(l);
    listeners_.push_back(&l);
}

void AudioSystem::removeListener(AudioListener& l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &l), listeners_.end());
}

}  // namespace engine

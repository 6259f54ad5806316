// The placeholder sounds content gives its components: clips of the audio module's synthesis,
// made once and kept in Resources under "synth/<kind>/<arguments>", so that scene loads and
// reloads reuse them instead of synthesising them again.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"

namespace content::audio {

class SynthClips {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    explicit SynthClips(engine::Resources& resources) : resources_(resources) {}

    /// The clip `make(args...)`, made the first time this kind and these arguments are asked
    /// for: clips.get("footstep", synth::footstep, Surface::Dirt, 9).
    template <class... P, class... A>
    Clip get(std::string_view kind, std::shared_ptr<engine::AudioClip> (*make)(P...), A... args) {
        static_assert(sizeof...(P) == sizeof...(A), "give every argument of the synthesis");
        std::string path = "synth/" + std::string(kind);
        ((path += '/', path += keyOf(args)), ...);
        if (Clip kept = resources_.get<engine::AudioClip>(path)) return kept;
        std::shared_ptr<engine::AudioClip> made = make(P(args)...);
        resources_.put(path, made);
        return made;
    }

private:
    template <class T>
    static std::string keyOf(T v) {
        if constexpr (std::is_floating_point_v<T>) {
            return std::to_string(std::lround(double(v) * 1000));  // thousandths tell apart
        } else {
            return std::to_string(static_cast<long long>(v));
        }
    }

    engine::Resources& resources_;
};

}  // namespace content::audio

// The shell's placeholder sounds, made in code: every clip of the sound-effects facade and
// the menu music.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
class Resources;
}  // namespace engine
namespace game {
class SoundEffectsHelper;
}

namespace content::shell {

/// Assigns a made-up clip to every effect of the facade. Clips are made once and kept in
/// `resources`, so later scene loads reuse them.
void fillSoundEffects(game::SoundEffectsHelper& fx, engine::Resources& resources);
std::shared_ptr<const engine::AudioClip> menuMusic(engine::Resources& resources);

}  // namespace content::shell

// Placeholder sound effects made in code: shots per weapon class, footsteps per surface,
// clicks, reloads, explosions, a dog's bark, an alarm, voice cues and a music loop. Every
// function is deterministic (same call, same samples) and returns a mono clip at kRate.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine::synth {

inline constexpr int kRate = 48000;        ///< Hz, the mixer's rate
inline constexpr float kPeak = 0.9f;       ///< every effect is normalised to this peak
inline constexpr float kMusicPeak = 0.6f;  ///< the music sits below the effects
inline constexpr int kVoiceCueCount = 8;   ///< voiceCue(0 .. kVoiceCueCount - 1)
inline constexpr float kMusicSeconds = 8;  ///< 4 bars at 120 beats a minute
inline constexpr float kAlarmSeconds = 2;  ///< two cycles of the two-tone siren

enum class Weapon { Pistol, Rifle, Shotgun, Sniper, MachineGun, Rocket, GrenadeLauncher, Melee };
enum class Surface { Concrete, Dirt, Grass, Metal, Wood, Water };
enum class Reload { MagazineOut, MagazineIn, Bolt, ShellInsert };

std::string_view name(Weapon weapon);
std::string_view name(Surface surface);
std::string_view name(Reload reload);

/// The report of one shot (for `Melee`: the swing's whoosh).
std::shared_ptr<AudioClip> shot(Weapon weapon);
/// One step (heel and toe); `variant` picks one of several takes of the same surface.
std::shared_ptr<AudioClip> footstep(Surface surface, int variant = 0);
/// A dry mechanical click: an empty trigger, a switch, a button.
std::shared_ptr<AudioClip> click();
std::shared_ptr<AudioClip> reload(Reload part);
/// A blast with its rumble, about 3 s; `variant` changes its grain.
std::shared_ptr<AudioClip> explosion(int variant = 0);
/// Two barks; `pitch` scales the voice (0.5 .. 2; a small dog near 1.4, a large one 0.8).
std::shared_ptr<AudioClip> bark(float pitch = 1);
/// A two-tone siren that loops seamlessly.
std::shared_ptr<AudioClip> alarm();
/// A short tonal shout of one to four syllables; the cue is taken modulo kVoiceCueCount.
std::shared_ptr<AudioClip> voiceCue(int cue);
/// A rising chime for pickups and rewards; `variant` shifts it up by a fifth per step.
std::shared_ptr<AudioClip> chime(int variant = 0);
/// Bass, drums and a pad in A minor that loop seamlessly.
std::shared_ptr<AudioClip> musicLoop();

}  // namespace engine::synth

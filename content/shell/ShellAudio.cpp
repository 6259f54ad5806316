/*
 * Fills the sound-effects facade and the menu music with synthesised clips. Small lambdas name
 * each kind of sound and fetch it from SynthClips by key, maker and, where there is one, variant;
 * the assignments then map the effects onto them. There are fewer sounds than effects, so many
 * fields ask for the same variant.
 */
#include "content/shell/ShellAudio.h"

#include "content/audio/SynthClips.h"
#include "content/shell/DogScreen.h"
#include "engine/audio/Synth.h"
#include "shell/SoundEffectsHelper.h"

namespace content::shell {

namespace synth = engine::synth;
using Clip = std::shared_ptr<const engine::AudioClip>;

void fillSoundEffects(game::SoundEffectsHelper& fx, engine::Resources& res) {
    // The lambdas below capture this by reference, so they must not outlive the call.
    audio::SynthClips clips(res);
    // Soldier and radio lines share the tonal voice cues.
    auto cue = [&](int i) { return clips.get("cue", synth::voiceCue, i % synth::kVoiceCueCount); };
    auto shot = [&](synth::Weapon w) { return clips.get("shot", synth::shot, w); };
    auto reload = [&](synth::Reload r) { return clips.get("reload", synth::reload, r); };
    auto chime = [&](int v) { return clips.get("chime", synth::chime, v); };
    auto explosion = [&](int v) { return clips.get("explosion", synth::explosion, v); };
    auto bark = [&](float pitch) { return clips.get("bark", synth::bark, pitch); };
    auto click = [&] { return clips.get("click", synth::click); };
    auto alarm = [&] { return clips.get("alarm", synth::alarm); };
    fx.Alright = cue(0);
    fx.AsYouWish = cue(1);
    fx.YesSir = cue(2);
    fx.Affirmative = cue(3);
    fx.Attack = cue(4);
    fx.EnemySpotted = cue(5);
    fx.ArrowRelease = shot(synth::Weapon::Melee);
    // cue(6) is asked for here, for PlayerDieSound and for Die2, so a change to that cue is heard
    // in three places.
    fx.Dead = cue(6);
    fx.Victory = chime(1);
    fx.GameOver = alarm();
    fx.No = cue(7);
    fx.ClickSound = click();
    fx.ActionSound = chime(2);
    fx.EnemySound_What = cue(1);
    fx.ButtonClick = click();
    fx.CarIn = reload(synth::Reload::Bolt);
    fx.CarOut = reload(synth::Reload::MagazineOut);
    fx.HeadShoot = chime(3);
    fx.Excelent = chime(1);
    fx.Nice = chime(0);
    fx.PlayerDieSound = cue(6);
    fx.HealthPickupSound = chime(0);
    fx.AmmoPickupSound = reload(synth::Reload::MagazineIn);
    fx.GoGoSound = cue(4);
    // The argument is the pitch: 1 is the plain bark, 0.7 a lower one for the enemy's dog, and
    // further down 1.2 and 0.85 tell the Doberman and the pit bull apart.
    fx.DogBarkSound = bark(1);
    fx.EnemyDogBiteSound = bark(0.7f);
    fx.Destroy1 = explosion(0);
    fx.Destroy2 = explosion(1);
    fx.revolverSound = reload(synth::Reload::ShellInsert);
    fx.Die1 = cue(5);
    fx.Die2 = cue(6);
    fx.Die3 = cue(7);
    fx.EnemyFire = shot(synth::Weapon::MachineGun);
    fx.OpenFire = cue(0);
    fx.GetDown = cue(1);
    fx.GoThere = cue(2);
    fx.CircleParameter = cue(3);
    fx.GermanShepherdBark = bark(1);
    fx.DobermanBark = bark(1.2f);
    fx.PitbullBark = bark(0.85f);
    // The wolf's howl is made with the dog screen, so its clip comes from there, out of the same
    // resources.
    fx.WolfHowl = dogHowl(res);
    fx.StarSound = chime(2);
    fx.SniperHitSound = shot(synth::Weapon::Sniper);
    fx.ImpactSound = explosion(2);
}

Clip menuMusic(engine::Resources& res) {
    return audio::SynthClips(res).get("music", synth::musicLoop);
}

}  // namespace content::shell

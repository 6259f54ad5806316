#include "content/shell/ShellAudio.h"

#include <functional>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/Resources.h"
#include "shell/SoundEffectsHelper.h"

namespace content::shell {

namespace synth = engine::synth;
using Clip = std::shared_ptr<const engine::AudioClip>;

namespace {
/// The clip kept under `name`, made by `make` the first time.
Clip kept(engine::Resources& res, const std::string& name,
          const std::function<std::shared_ptr<engine::AudioClip>()>& make) {
    const std::string path = "synth/" + name;
    if (auto clip = res.get<engine::AudioClip>(path)) return clip;
    std::shared_ptr<engine::AudioClip> clip = make();
    res.put(path, clip);
    return clip;
}
}  // namespace

void fillSoundEffects(game::SoundEffectsHelper& fx, engine::Resources& res) {
    // Soldier and radio lines share the tonal voice cues.
    auto cue = [&](int i) {
        i %= synth::kVoiceCueCount;
        return kept(res, "cue" + std::to_string(i), [i] { return synth::voiceCue(i); });
    };
    auto shot = [&](synth::Weapon w) {
        return kept(res, "shot-" + std::string(synth::name(w)), [w] { return synth::shot(w); });
    };
    auto reload = [&](synth::Reload r) {
        return kept(res, "reload-" + std::string(synth::name(r)), [r] { return synth::reload(r); });
    };
    auto chime = [&](int v) {
        return kept(res, "chime" + std::to_string(v), [v] { return synth::chime(v); });
    };
    auto explosion = [&](int v) {
        return kept(res, "explosion" + std::to_string(v), [v] { return synth::explosion(v); });
    };
    auto bark = [&](float pitch) {
        return kept(res, "bark" + std::to_string(int(pitch * 100)),
                    [pitch] { return synth::bark(pitch); });
    };
    auto click = [&] { return kept(res, "click", [] { return synth::click(); }); };
    auto alarm = [&] { return kept(res, "alarm", [] { return synth::alarm(); }); };
    fx.Alright = cue(0);
    fx.AsYouWish = cue(1);
    fx.YesSir = cue(2);
    fx.Affirmative = cue(3);
    fx.Attack = cue(4);
    fx.EnemySpotted = cue(5);
    fx.ArrowRelease = shot(synth::Weapon::Melee);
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
    fx.WolfHowl = bark(0.6f);
    fx.StarSound = chime(2);
    fx.SniperHitSound = shot(synth::Weapon::Sniper);
    fx.ImpactSound = explosion(2);
}

Clip menuMusic(engine::Resources& res) {
    return kept(res, "music", [] { return synth::musicLoop(); });
}

}  // namespace content::shell

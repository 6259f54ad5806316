/*
 * Routes named effects to one of two channels. Plain effects go straight to MakeSound, while enemy
 * voice lines go through MakeSound2, which plays only while EnemySounds is true and then closes
 * the channel. HandlingEnemySounds schedules the reopening by name. `random` serves both the
 * length of that pause and the choice of the next soldier call, so the order in which it is read
 * and written matters.
 */
#include "shell/SoundEffectsHelper.h"

#include "enemies/EnemyAI.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "missions/TextIncrementer.h"
#include "shell/PrefKeys.h"

namespace game {

engine::ClassWide<engine::Ref<SoundEffectsHelper>> SoundEffectsHelper::Instance;
engine::ClassWide<float> SoundEffectsHelper::Volume{1};

void SoundEffectsHelper::reflect(engine::Reflector<SoundEffectsHelper>& r) {
    using S = SoundEffectsHelper;
    // Names used with invoke and cancelInvoke are registered through the same constants, so the
    // two sides cannot drift apart.
    r.field("EnemySounds", &S::EnemySounds)
        .method(kEnableEnemySoundsName, &S::EnableEnemySounds)
        .method(kEnableAttackingSoundName, &S::EnableAttackingSound)
        .method("HandlingEnemySounds", &S::HandlingEnemySounds)
        .method("CancelDifferentEnemySound", &S::CancelDifferentEnemySound)
        .method("HeadShootEffect2", &S::HeadShootEffect2)
        .method("ImpactSoundEffect", &S::ImpactSoundEffect)
        .method("SniperHitSoundEffect", &S::SniperHitSoundEffect)
        .method("StarSoundEffect", &S::StarSoundEffect)
        .method("GermanShepherdBarkEffect", &S::GermanShepherdBarkEffect)
        .method("DobermanEffect", &S::DobermanEffect)
        .method("PitBullBarkEffect", &S::PitBullBarkEffect)
        .method("WolfHowlEffect", &S::WolfHowlEffect)
        .method("Die1Effect", &S::Die1Effect)
        .method("Die2Effect", &S::Die2Effect)
        .method("Die3Effect", &S::Die3Effect)
        .method("RevolverSoundEffect", &S::RevolverSoundEffect)
        .method("Destroy1Effect", &S::Destroy1Effect)
        .method("Destroy2Effect", &S::Destroy2Effect)
        .method("DogBarkSoundEffect", &S::DogBarkSoundEffect)
        .method("EnemyDogBiteSoundEffect", &S::EnemyDogBiteSoundEffect)
        .method("GoGoSoundEffect", &S::GoGoSoundEffect)
        .method("HealthPickupSoundEffect", &S::HealthPickupSoundEffect)
        .method("ButtonClickSoundEffect", &S::ButtonClickSoundEffect)
        .method("PlayerDieSoundEffect", &S::PlayerDieSoundEffect)
        .method("AmmoPickupSoundEffect", &S::AmmoPickupSoundEffect)
        .method("NiceEffect", &S::NiceEffect)
        .method("CarInEffect", &S::CarInEffect)
        .method("CarOutEffect", &S::CarOutEffect)
        .method("DeadSound", &S::DeadSound)
        .method("ArrowReleaseSound", &S::ArrowReleaseSound)
        .method("VictorySound", &S::VictorySound)
        .method("GameOverSound", &S::GameOverSound)
        .method("NoSound", &S::NoSound)
        .method("ClickSoundEffect", &S::ClickSoundEffect)
        .method("ActionSoundEffect", &S::ActionSoundEffect)
        .method("EnemySound_WhatEffect", &S::EnemySound_WhatEffect)
        .method("PlayerMovementSounds", &S::PlayerMovementSounds)
        .method("PlayerAttackSounds", &S::PlayerAttackSounds)
        .method("ExcelentEffect", &S::ExcelentEffect)
        .method("RPGBlastEffect", &S::RPGBlastEffect)
        .method("EnemyFireEffect", &S::EnemyFireEffect)
        .method("GetDownEffect", &S::GetDownEffect)
        .method("OpenFireEffect", &S::OpenFireEffect)
        .method("GoThereEffect", &S::GoThereEffect)
        .method("CircleParameterEffect", &S::CircleParameterEffect)
        .method(kDifferentEnemySoundName, &S::DifferentEnemySound)
        .method("DifferentEnemySound2", &S::DifferentEnemySound2);
}

void SoundEffectsHelper::awake() {
    // The facade that woke last is the one Click and the soldier calls use.
    Instance = this;
}

void SoundEffectsHelper::MakeSound(const Clip& clip) {
    if (!clip) return;
    if (audioSource) audioSource->playOneShot(clip, 1);
    // With music on, a second copy plays at this object's position, scaled by Volume; the one-shot
    // above plays at full scale either way.
    if (prefs().getInt(pref::kMusic) == 1)
        if (auto* audio = engine().system<engine::AudioSystem>())
            audio->playClipAtPoint(clip, transform().position(), Volume);
}

// Upper bounds belong to the nearer band: 25 gives 0.5 and 25.5 gives 0.4. A negative distance
// counts as near and gives 1.
float SoundEffectsHelper::voiceVolume(float d) {
    // Bands that meet, so a farther soldier is never louder than a nearer one.
    if (d < 20) return 1;
    if (d >= 20 && d <= 25) return 0.5f;
    if (d > 25 && d <= 30) return 0.4f;
    if (d > 30 && d <= 35) return 0.3f;
    return 0.15f;  // beyond 35, and a distance that is not a number
}

void SoundEffectsHelper::HandlingEnemySounds() {
    // Dropping the pending reopen first leaves a single timer, so the newest request decides when
    // the channel opens. The pause is chosen before `random` steps: 0 waits 2 s and becomes 1, 1
    // waits 3 s and becomes 2, and 2 or more waits 4 s and returns to 0.
    cancelInvoke(kEnableEnemySoundsName);
    invoke(kEnableEnemySoundsName, random == 0 ? 2.0f : random == 1 ? 3.0f : 4.0f);
    random = random >= 2 ? 0 : random + 1;
}

void SoundEffectsHelper::MakeSound2(const Clip& clip) {
    // Runs before the check on purpose of the pause: a request on a closed channel is not heard
    // but still pushes the reopening back.
    HandlingEnemySounds();
    if (!EnemySounds) return;
    if (audioSource && clip) audioSource->playOneShot(clip, voiceVolume(EnemyAI::distance));
    // Closes even when the clip or source was missing; the timer set above opens it again.
    EnemySounds = false;
}

void SoundEffectsHelper::DifferentEnemySound() {
    SoundEffectsHelper* s = Instance.get();
    if (!s) s = this;
    if (!s->EnemySounds) return;
    // Copied because MakeSound2 steps `random` in its own cycle of three. The last line then
    // overwrites that with the cycle of four: at 2, CircleParameter plays, the pause is 4 s,
    // `random` briefly becomes 0 and ends at 3, so OpenFire comes next.
    const int r = s->random;
    const Clip& clip = r == 0   ? s->GetDown
                       : r == 1 ? s->GoThere
                       : r == 2 ? s->CircleParameter
                                : s->OpenFire;
    s->MakeSound2(clip);
    s->random = r >= 0 && r <= 2 ? r + 1 : 0;
}

void SoundEffectsHelper::DifferentEnemySound2() {
    SoundEffectsHelper* s = Instance.get();
    if (!s) s = this;
    s->MakeSound2(s->OpenFire);
    random1 = random1 == 0 ? 1 : 0;
    // The flag drops and the 25 s wait begins even if the voice channel was closed and the call
    // went unheard.
    EnemyAI::AttackingSound = false;
    invoke(kEnableAttackingSoundName, 25);
}

void SoundEffectsHelper::EnableAttackingSound() {
    EnemyAI::AttackingSound = true;
}

void SoundEffectsHelper::PlayerMovementSounds() {
    switch (Component::random().range(0, 4)) {  // `random` here is the rotation
        case 0:
            MakeSound(Alright);
            break;
        case 1:
            MakeSound(AsYouWish);
            break;
        case 2:
            MakeSound(YesSir);
            break;
        default:
            // Takes the remaining draw, 3.
            MakeSound(Affirmative);
            break;
    }
}

void SoundEffectsHelper::PlayerAttackSounds() {
    // One draw in three gives Attack, the other two EnemySpotted.
    MakeSound(Component::random().range(0, 3) == 0 ? Attack : EnemySpotted);
}

void SoundEffectsHelper::HeadShootEffect2() {
    MakeSound(HeadShoot);
    // The splash object goes active before its first child, since a child under an inactive parent
    // stays inactive. The child is switched on only if it carries a Timeline.
    if (HeadShootObj) HeadShootObj->setActive(true);
    if (TextIncrementer::Instance) TextIncrementer::Instance->Reset();
    engine::GameObject* first = HeadShootObj ? HeadShootObj->child(0) : nullptr;
    if (auto* timeline = first ? first->getComponent<engine::Timeline>() : nullptr) {
        first->setActive(true);
        timeline->play();
    }
}

}  // namespace game

// The sound-effects facade: one play operation per named effect on a shared source, a
// plain channel that plays every request and an enemy voice channel that plays one soldier
// call at a time, plus the head-shot splash.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class SoundEffectsHelper : public engine::Behaviour<SoundEffectsHelper> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static engine::ClassWide<engine::Ref<SoundEffectsHelper>> Instance;
    static engine::ClassWide<float> Volume;  ///< of the positional copy of plain effects

    Clip Alright, AsYouWish, YesSir, Affirmative, Attack, EnemySpotted, ArrowRelease, Dead, Victory,
        GameOver, No, ClickSound, ActionSound, EnemySound_What, ButtonClick, CarIn, CarOut,
        HeadShoot, Excelent, Nice, PlayerDieSound, HealthPickupSound, AmmoPickupSound, GoGoSound,
        DogBarkSound, EnemyDogBiteSound, Destroy1, Destroy2, revolverSound;
    engine::Ref<engine::AudioSource> audioSource;
    Clip Die1, Die2, Die3, EnemyFire, OpenFire, GetDown, GoThere, CircleParameter,
        GermanShepherdBark, DobermanBark, PitbullBark, WolfHowl;
    engine::Ref<engine::GameObject> HeadShootObj;
    Clip StarSound, SniperHitSound, ImpactSound;
    bool EnemySounds = true;  ///< the voice channel is open
    int random1 = 0;
    int random = 0;  ///< position in the voice rotation and choice of the reopen pause

    static constexpr const char* kEnableEnemySoundsName = "EnableEnemySounds";
    static constexpr const char* kEnableAttackingSoundName = "EnableAttackingSound";
    static constexpr const char* kDifferentEnemySoundName = "DifferentEnemySound";
    static void reflect(engine::Reflector<SoundEffectsHelper>& r);
    /// The button click on the scene's facade; silent in a scene without one.
    static void Click() {
        if (Instance) Instance->ButtonClickSoundEffect();
    }
    void awake() override;

    /// Volume scale of a voice line for a soldier `distance` units from the player.
    static float voiceVolume(float distance);

    void MakeSound(const Clip& clip);
    void MakeSound2(const Clip& clip);
    void HandlingEnemySounds();
    void EnableEnemySounds() { EnemySounds = true; }
    void EnableAttackingSound();
    void CancelDifferentEnemySound() { cancelInvoke(kDifferentEnemySoundName); }
    void HeadShootEffect2();

    // The plain channel.
    void ImpactSoundEffect() { MakeSound(ImpactSound); }
    void SniperHitSoundEffect() { MakeSound(SniperHitSound); }
    void StarSoundEffect() { MakeSound(StarSound); }
    void GermanShepherdBarkEffect() { MakeSound(GermanShepherdBark); }
    void DobermanEffect() { MakeSound(DobermanBark); }
    void PitBullBarkEffect() { MakeSound(PitbullBark); }
    void WolfHowlEffect() { MakeSound(WolfHowl); }
    void Die1Effect() { MakeSound(Die1); }
    void Die2Effect() { MakeSound(Die2); }
    void Die3Effect() { MakeSound(Die3); }
    void RevolverSoundEffect() { MakeSound(revolverSound); }
    void Destroy1Effect() { MakeSound(Destroy1); }
    void Destroy2Effect() { MakeSound(Destroy2); }
    void DogBarkSoundEffect() { MakeSound(DogBarkSound); }
    void EnemyDogBiteSoundEffect() { MakeSound(EnemyDogBiteSound); }
    void GoGoSoundEffect() { MakeSound(GoGoSound); }
    void HealthPickupSoundEffect() { MakeSound(HealthPickupSound); }
    void ButtonClickSoundEffect() { MakeSound(ButtonClick); }
    void PlayerDieSoundEffect() { MakeSound(PlayerDieSound); }
    void AmmoPickupSoundEffect() { MakeSound(AmmoPickupSound); }
    void NiceEffect() { MakeSound(Nice); }
    void CarInEffect() { MakeSound(CarIn); }
    void CarOutEffect() { MakeSound(CarOut); }
    void DeadSound() { MakeSound(Dead); }
    void ArrowReleaseSound() { MakeSound(ArrowRelease); }
    void VictorySound() { MakeSound(Victory); }
    void GameOverSound() { MakeSound(GameOver); }
    void NoSound() { MakeSound(No); }
    void ClickSoundEffect() { MakeSound(ClickSound); }
    void ActionSoundEffect() { MakeSound(ActionSound); }
    void EnemySound_WhatEffect() { MakeSound(EnemySound_What); }
    void PlayerMovementSounds();
    void PlayerAttackSounds();
    void ExcelentEffect() {}
    void RPGBlastEffect() {}

    // The voice channel.
    void EnemyFireEffect() { MakeSound2(EnemyFire); }
    void GetDownEffect() { MakeSound2(GetDown); }
    void OpenFireEffect() { MakeSound2(OpenFire); }
    void GoThereEffect() { MakeSound2(GoThere); }
    void CircleParameterEffect() { MakeSound2(CircleParameter); }
    void DifferentEnemySound();
    void DifferentEnemySound2();
};

}  // namespace game

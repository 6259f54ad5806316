/*
 * Plays one surface step per FootstepSfx call. start caches the player, the walker and an audio
 * source; each call checks them for health, movement and stance, picks a clip list with its
 * volume, and hands both to play, which draws a clip at random. On ordinary ground the list comes
 * from stepsFor, keyed by materialType.
 */
#include "combat/Footsteps.h"

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace game {

void Footsteps::reflect(engine::Reflector<Footsteps>& r) {
    r.field("materialType", &Footsteps::materialType)
        .method(method::kFootstepSfx, &Footsteps::FootstepSfx);
}

void Footsteps::start() {
    FPSPlayerComponent = gameObject().getComponent<FPSPlayer>();
    FPSWalkerComponent = gameObject().getComponent<FPSRigidBodyWalker>();
    // A source assigned beforehand is kept; index 2 counts from zero.
    if (!aSource) aSource = gameObject().getComponent<engine::AudioSource>(2);
}

Footsteps::Clip Footsteps::landClip(std::string_view tag) const {
    if (tag == tag::kDirt) return dirtLand;
    if (tag == tag::kMetal) return metalLand;
    if (tag == tag::kWood) return woodLand;
    if (tag == tag::kStone) return stoneLand;
    if (tag == tag::kWater) return waterLand;
    return nullptr;
}

const Footsteps::Clips& Footsteps::stepsFor(std::string_view tag, float& volume) const {
    struct Entry {
        std::string_view tag;
        const Clips* list;
        const float* volume;
    };
    // The table holds pointers to the members, so volumes changed at run time apply to the next
    // step.
    const Entry table[] = {
        {tag::kGrass, &grassSteps, &grassStepVol},    {tag::kStone, &stoneSteps, &stoneStepVol},
        {tag::kGravel, &gravelSteps, &gravelStepVol}, {tag::kWood, &woodSteps, &woodStepVol},
        {tag::kSand, &sandSteps, &sandStepVol},       {tag::kMetal, &metalSteps, &metalStepVol},
        {tag::kDirt, &dirtSteps, &dirtStepVol}};
    for (const Entry& e : table)
        if (e.tag == tag) {
            volume = *e.volume;
            return *e.list;
        }
    // volume is written on both paths, so the caller's starting value never survives.
    volume = defaultStepVol;
    return defaultSteps;
}

void Footsteps::play(const Clips& list, float volume) {
    if (list.empty() || !aSource) return;  // a surface without clips is silent
    const Clip& clip = list[size_t(random().range(0, int(list.size())))];
    if (!clip) return;
    aSource->playOneShot(clip, volume);
    // A non-owning pointer: it stays valid only while something else still holds the clip.
    lastClip_ = clip.get();
}

void Footsteps::FootstepSfx() {
    const FPSPlayer* player = FPSPlayerComponent.get();
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (!player || !walker || player->hitPoints <= kMinHitPoints) return;
    if (walker->inputX == 0 && walker->inputY == 0) return;
    // The first match wins, so a prone player in water still makes prone sounds. Only the last
    // branch waits after landing: touching down at 10 s keeps ground steps silent until just after
    // 10.3 s.
    if (walker->prone) {
        play(proneSteps, proneStepVol);
    } else if (walker->climbing) {
        play(climbSounds, climbSoundVol);
    } else if (walker->inWater) {
        play(waterSounds, walker->holdingBreath ? waterSoundVol * 0.5f : waterSoundVol);
    } else if (walker->grounded && time().time() - walker->landStartTime > kAfterLanding) {
        // No terrain surfaces in this engine: the ground's tag decides.
        float volume = 1;
        const Clips& list = stepsFor(materialType, volume);
        play(list, volume);
    }
}

}  // namespace game

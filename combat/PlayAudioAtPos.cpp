/*
 * Takes a sound entry from the object pool, sets up its AudioSource, plays it and starts the timer
 * that later frees the entry.
 */
#include "combat/PlayAudioAtPos.h"

#include "combat/TempAudioTimer.h"
#include "combat/YoltObjectPool.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"

namespace game {

engine::AudioSource* PlayAudioAtPos::PlayClipAt(std::shared_ptr<const engine::AudioClip> clip,
                                                const engine::Vec3& pos, float vol, float blend,
                                                float pitch, float minDist, float maxDist) {
    YoltObjectPool* pool = YoltObjectPool::instance.get();
    if (!pool) return nullptr;
    engine::GameObject* obj =
        pool->SpawnPooledObj(YoltObjectPool::kSoundIndex, pos, engine::Quat::identity());
    if (!obj) return nullptr;
    TempAudioTimer* timer = obj->getComponent<TempAudioTimer>();
    engine::AudioSource* src = timer ? timer->aSource.get() : nullptr;
    if (!src) {
        // Logged through warnOnce, so a badly built entry does not fill the log with every shot.
        pool->warnOnce(engine::format(
            "PlayAudioAtPos: the pooled sound \"{0}\" has no TempAudioTimer with a source",
            obj->name()));
        // With no timer to free it, the spawned entry would otherwise stay active.
        obj->setActive(false);
        return nullptr;
    }
    src->clip = std::move(clip);
    src->spatialBlend = blend;
    src->minDistance = minDist;
    src->maxDistance = maxDist;
    src->volume = vol;
    src->pitch = pitch;
    src->play();
    // A reused entry may still be waiting on its previous sound; without the restart that wait
    // would cut this one short.
    timer->restartTimer();
    return src;
}

}  // namespace game

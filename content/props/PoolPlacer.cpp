/*
 * Walks the spots once at the start and borrows a copy from the shared object pool for each, all
 * turned the way the placer itself is.
 */
#include "content/props/PoolPlacer.h"

#include "combat/YoltObjectPool.h"
#include "engine/core/Engine.h"

namespace content::props {

void PoolPlacer::start() {
    game::YoltObjectPool* pool = game::YoltObjectPool::instance.get();
    if (!pool) {
        log().warning("PoolPlacer '{0}': no object pool; nothing placed", gameObject().path());
        return;
    }
    for (const engine::Vec3& at : spots)
        pool->SpawnPooledObj(poolIndex, at, transform().rotation());  // the pool logs a bad index
}

}  // namespace content::props

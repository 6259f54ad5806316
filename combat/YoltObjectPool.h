// The scene's one object pool: every shell, mark, projectile and positional sound of the
// shooting is a copy made when the scene starts and lent out in a ring, so nothing is created
// or destroyed while shooting. Callers pass the registry index of what they want; index 0
// holds the positional sounds of PlayAudioAtPos.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "combat/MultiDimensionalPool.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Collider;
}

namespace game {

class YoltObjectPool : public engine::Behaviour<YoltObjectPool> {
public:
    static constexpr int kSoundIndex = 0;  ///< registry entry of the pooled positional sounds

    static engine::ClassWide<engine::Ref<YoltObjectPool>> instance;

    /// The registry; the index into it is what callers pass.
    std::vector<MultiDimensionalPool> objRegistry;
    engine::Ref<engine::GameObject> myTransform;  ///< own object: parent of idle copies
    engine::Ref<engine::Collider> FPSWalkerCapsule;

    void awake() override { instance = this; }
    /// Makes every entry's copies (the player's capsule is known once the rig has woken).
    void start() override;

    /// Hands out the entry's next copy, active, at the given pose, and moves the ring on. A
    /// copy still in use is taken back and moved: size the entries so that this does not
    /// show. Null (one log line per index) for an index outside the registry or an entry
    /// without copies.
    engine::GameObject* SpawnPooledObj(int objRegIndex, const engine::Vec3& spawnPosition,
                                       const engine::Quat& spawnRotation);
    /// Puts `obj` back under the pool, inactive, and returns it; null when the entry does
    /// not hold it.
    engine::GameObject* RecyclePooledObj(int objRegIndex, engine::GameObject* obj);

    /// The entry at `objRegIndex`, or null (logged once per index) when there is none.
    MultiDimensionalPool* entry(int objRegIndex);

    /// Writes `text` as a warning the first time it comes; bad content asks on every shot.
    void warnOnce(std::string text);

private:
    void makeCopies(MultiDimensionalPool& e);
    /// The physics world forgets an ignored pair when a collider leaves it, so a copy that
    /// was idle is told again each time it is handed out.
    void ignorePlayer(engine::GameObject& obj);
    std::unordered_set<std::string> warned_;
};

}  // namespace game

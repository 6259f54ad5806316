#include "ads/AdsManager.h"

#include "engine/core/Engine.h"

namespace game {

engine::ClassWide<engine::Ref<AdsManager>> AdsManager::Instance;

void AdsManager::awake() {
    // One facade for the app's life: a second copy in a later scene steps aside.
    if (AdsManager* kept = Instance.get(); kept && kept != this) {
        engine().destroy(gameObject());
        return;
    }
    Instance = this;
    engine().keepAcrossLoads(gameObject());
}

}  // namespace game

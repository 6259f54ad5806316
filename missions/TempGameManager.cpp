#include "missions/TempGameManager.h"

namespace game {

engine::ClassWide<engine::Ref<TempGameManager>> TempGameManager::Instance;
engine::ClassWide<bool> TempGameManager::CutsceneOver{false};

void TempGameManager::awake() {
    Instance = this;
    CutsceneOver = false;  // a level starts with its briefing
}

}  // namespace game

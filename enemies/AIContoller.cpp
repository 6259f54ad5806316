/*
 * Defines the class-wide reference that awake() points at the latest manager.
 */
#include "enemies/AIContoller.h"

namespace game {

engine::ClassWide<engine::Ref<AIContoller>> AIContoller::manager;

}  // namespace game

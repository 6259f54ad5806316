// A designer record of one weapon's third-person scene objects: the models in the right and
// left hands and on the chest, and the muzzle and ejection points the weapon uses in third
// person. Any part may be missing.
#pragma once

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Renderable;
}  // namespace engine

namespace game {

struct MultiDimensionalWeapons {
    engine::Ref<engine::GameObject> weaponObject;      ///< right hand; for a bow, the arrow
    engine::Ref<engine::GameObject> weaponObject2;     ///< left hand; for a bow, the bow
    engine::Ref<engine::GameObject> weaponObjectBack;  ///< hung on the chest bone
    engine::Ref<engine::Renderable> muzzleFlashRenderer;
    engine::Ref<engine::GameObject> muzzleSmokePos;
    engine::Ref<engine::GameObject> shellEjectPos;
};

}  // namespace game

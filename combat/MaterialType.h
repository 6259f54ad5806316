// A designer's note of what a surface is made of. Nothing reads it: hits and footsteps go by
// the collider's tag.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class MaterialType : public engine::Behaviour<MaterialType> {
public:
    enum class MaterialTypeEnum {
        Plaster,
        Metall,
        Folliage,
        Rock,
        Wood,
        Brick,
        Concrete,
        Dirt,
        Glass,
        Water
    };

    MaterialTypeEnum TypeOfMaterial = MaterialTypeEnum::Plaster;
};

}  // namespace game

// One cover slot of a cover object, on the slot's own object (a grandchild of the cover
// object): whether a soldier holds it and which side of the cover it is on.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CoverBase : public engine::Behaviour<CoverBase> {
public:
    bool occupied = false;  ///< a soldier holds this slot
    engine::Ref<engine::GameObject> positionObject;  ///< where the soldier stands; its own when unset
    bool backPos = false;                            ///< a slot on the back side

    /// Where the soldier stands.
    engine::GameObject& position() { return positionObject ? *positionObject : gameObject(); }
};

}  // namespace game

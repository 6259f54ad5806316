// One cover slot of a cover object: where a soldier takes cover. For now the flags the
// soldiers and the kill bookkeeping write; the search for cover comes with the soldier AI.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CoverBase : public engine::Behaviour<CoverBase> {
public:
    bool occupied = false;  ///< a soldier holds this slot
    bool backPos = false;   ///< a slot behind the cover
};

}  // namespace game

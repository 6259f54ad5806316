// The receiver of the over panel's clip event: a clip's events reach only the components of
// the object it plays on, and the level-end handler lives elsewhere, so this passes
// "OverPanel" on to it.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class OverPanelClip : public engine::Behaviour<OverPanelClip> {
public:
    static void reflect(engine::Reflector<OverPanelClip>& r);
    void OverPanel();
};

}  // namespace game

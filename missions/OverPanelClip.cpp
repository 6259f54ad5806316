/*
 * Forwards the clip's "OverPanel" event to the level-end handler's shared Instance, and does
 * nothing when there is none.
 */
#include "missions/OverPanelClip.h"

#include "missions/GameOverAndCompleteHandler.h"

namespace game {

void OverPanelClip::reflect(engine::Reflector<OverPanelClip>& r) {
    r.method("OverPanel", &OverPanelClip::OverPanel);
}

void OverPanelClip::OverPanel() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->OverPanel();
}

}  // namespace game

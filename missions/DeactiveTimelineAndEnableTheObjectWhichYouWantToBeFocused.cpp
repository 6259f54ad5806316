/*
 * Performs the whole hand-over once, on start.
 */
#include "missions/DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused.h"

#include "engine/anim/Animator.h"

namespace game {

void DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused::start() {
    // The kept objects must move out before the timeline is switched off, since children of an
    // inactive object are inactive too.
    for (const auto& kept : NullParent) {
        if (!kept) continue;
        if (auto* animator = kept->getComponent<engine::Animator>()) animator->setEnabled(false);
        kept->setParent(ObjectAtWhichYouWantToBecomeParent.get());
    }
    if (PlayButton)
        if (auto* animator = PlayButton->getComponent<engine::Animator>())
            animator->play(kPlayButtonState);
    if (TimeLine) TimeLine->setActive(false);
    if (Object) Object->setActive(true);
}

}  // namespace game

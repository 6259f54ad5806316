// The hand-over at the end of a cut-scene timeline: the kept objects leave the timeline for
// their new parent with their animators off, the play control plays its state, the timeline
// goes and the object the player is to look at next comes.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused
    : public engine::Behaviour<DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused> {
public:
    static constexpr const char* kPlayButtonState = "PlayButton";

    engine::Ref<engine::GameObject> TimeLine;
    std::vector<engine::Ref<engine::GameObject>> NullParent;  ///< kept; entries may be empty
    engine::Ref<engine::GameObject> Object;                   ///< what to look at next
    engine::Ref<engine::GameObject> ObjectAtWhichYouWantToBecomeParent;
    engine::Ref<engine::GameObject> PlayButton;  ///< its animator plays kPlayButtonState

    void start() override;
};

}  // namespace game

// The briefing camera's poses: one pose group a line, whose children are camera poses. The
// first group's poses follow one another while line 0 shows (at 0, 2.3, 3.3, 4.3 ... s);
// each later line takes its group's first pose and cancels what of the first is pending.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class CameraPositioningAccordingToDialogue
    : public engine::Behaviour<CameraPositioningAccordingToDialogue> {
public:
    static constexpr float kPoseGap = 1.3f;  ///< s added to a pose's index for its delay
    static constexpr const char* kFirstPositionName = "FirstPosition";

    std::vector<engine::Ref<engine::GameObject>> DialoguePositions;  ///< a pose group a line
    int counter = 0;                            ///< the next group for NextPosition
    int num = 0;                                ///< the next pose of group 0 for FirstPosition
    engine::Ref<engine::GameObject> CameraObj;  ///< the briefing camera; optional

    static void reflect(engine::Reflector<CameraPositioningAccordingToDialogue>& r);
    void start() override;
    void FirstPosition();
    void NextPosition();

    /// When pose `index` of the first group is taken, in s after the start.
    static float firstPoseDelay(size_t index) { return index == 0 ? 0 : float(index) + kPoseGap; }

private:
    /// Pose `pose` of group `group`; null, with a log line, when either is missing.
    engine::GameObject* pose(int group, int pose);
    void take(const engine::GameObject& pose);
};

}  // namespace game

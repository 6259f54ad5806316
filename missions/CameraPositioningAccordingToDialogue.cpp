/*
 * Moves the briefing camera through groups of poses as the dialogue advances. Starting queues one
 * delayed call for each pose of group 0, and num picks the pose as each call fires. NextPosition
 * uses counter to pick the group and ends whatever is left of that queue.
 */
#include "missions/CameraPositioningAccordingToDialogue.h"

#include "engine/core/Log.h"

namespace game {

void CameraPositioningAccordingToDialogue::reflect(
    engine::Reflector<CameraPositioningAccordingToDialogue>& r) {
    r.method(kFirstPositionName, &CameraPositioningAccordingToDialogue::FirstPosition)
        .method("NextPosition", &CameraPositioningAccordingToDialogue::NextPosition)
        .field("counter", &CameraPositioningAccordingToDialogue::counter)
        .field("num", &CameraPositioningAccordingToDialogue::num);
}

void CameraPositioningAccordingToDialogue::start() {
    if (!CameraObj) return;
    CameraObj->setActive(true);
    if (DialoguePositions.empty() || !DialoguePositions[0]) {
        log().warning("briefing camera '{0}' has no first pose group", gameObject().path());
    } else {
        // Three poses are queued at 0, 2.3 and 3.3 s. The calls carry no index, so the rising
        // delays are what match each call to its pose.
        for (size_t i = 0; i < DialoguePositions[0]->childCount(); ++i)
            invoke(kFirstPositionName, firstPoseDelay(i));
    }
    // Group 0 belongs to the queued calls, so the next line begins at group 1.
    counter = 1;
}

engine::GameObject* CameraPositioningAccordingToDialogue::pose(int group, int index) {
    engine::GameObject* g = group >= 0 && size_t(group) < DialoguePositions.size()
                                ? DialoguePositions[size_t(group)].get()
                                : nullptr;
    engine::GameObject* p = g && index >= 0 ? g->child(size_t(index)) : nullptr;
    if (!p)
        log().warning("briefing camera '{0}': no pose {1} in group {2}", gameObject().path(), index,
                      group);
    return p;
}

void CameraPositioningAccordingToDialogue::take(const engine::GameObject& p) {
    CameraObj->transform().setPositionAndRotation(p.transform().position(),
                                                  p.transform().rotation());
}

void CameraPositioningAccordingToDialogue::FirstPosition() {
    if (!CameraObj) return;
    if (engine::GameObject* p = pose(0, num)) take(*p);
    // Advances even when the pose is missing, so later calls keep their own poses.
    ++num;
}

void CameraPositioningAccordingToDialogue::NextPosition() {
    if (!CameraObj) return;
    if (engine::GameObject* p = pose(counter, 0)) take(*p);
    ++counter;
    // A first-group pose still pending would otherwise pull the camera back from this line's view.
    cancelInvoke(kFirstPositionName);
}

}  // namespace game

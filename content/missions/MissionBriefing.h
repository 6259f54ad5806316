// The briefing of a mission: a cover for its first seconds, then a panel with a speaker
// picture, a heading and the mission's lines typed letter by letter, a "NextButton" whose press
// after the last line hands the scene to the mission, and, where poses are given, a briefing
// camera stepping through them. The speaker, heading and next control fade in and out by clip,
// so next can be pressed while a later line types.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class CameraPositioningAccordingToDialogue;
class DialogueHandling;
class KillAllEnemies_EnemiesInstantiatingMission;
}  // namespace game

namespace content::missions {

struct KillAllRoot;

inline constexpr const char* kBriefingCanvas = "BriefingUI";
inline constexpr const char* kNextButton = "NextButton";
inline constexpr const char* kBriefingLine = "Line";
inline constexpr const char* kNextLabelKey = "NEXT";
inline constexpr float kBriefingFade = 0.5f;  ///< s the on and off clips take

/// A pose of the briefing camera.
struct BriefingPose {
    engine::Vec3 position;
    engine::Quat rotation = engine::Quat::identity();
};

/// What a scene wires further.
struct Briefing {
    engine::GameObject* ui = nullptr;  ///< the root "BriefingUI", off once the briefing ends
    game::DialogueHandling* dialogue = nullptr;
    engine::GameObject* camera = nullptr;  ///< the briefing camera; null without poses
    game::CameraPositioningAccordingToDialogue* poses = nullptr;
};

/// Builds the briefing: `lines` one a press of "NextButton", the objects of `hidden` kept
/// hidden while it runs, `controller` (may be null) started at its end. The root goes under
/// `parent` (null: the top of the scene). `poses` holds a group a line ("DialoguePositions_0"
/// .. with children "Pose_0" ..); a camera `cameraName` inside the root takes them.
Briefing addBriefing(engine::Scene& scene, engine::GameObject* parent,
                     game::KillAllEnemies_EnemiesInstantiatingMission* controller,
                     std::vector<std::string> lines, std::vector<engine::GameObject*> hidden,
                     const std::vector<std::vector<BriefingPose>>& poses = {},
                     const std::string& cameraName = "BriefingCamera");
/// The same under a mission root, started by its controller.
Briefing addBriefing(engine::Scene& scene, const KillAllRoot& root, std::vector<std::string> lines,
                     std::vector<engine::GameObject*> hidden);

}  // namespace content::missions

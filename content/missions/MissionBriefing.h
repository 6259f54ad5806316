// The least briefing of a mission root: a cover for its first seconds, then a panel with the
// mission's line and a "NextButton" whose press after the last line hands the scene to the
// root's controller.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::missions {

struct KillAllRoot;

inline constexpr const char* kBriefingCanvas = "Briefing Canvas";
inline constexpr const char* kNextButton = "NextButton";
inline constexpr const char* kBriefingLine = "Line";

/// Builds the briefing under `root`: `lines` one a press of "NextButton"; the objects of
/// `hidden` stay off while it runs.
void addBriefing(engine::Scene& scene, const KillAllRoot& root, std::vector<std::string> lines,
                 std::vector<engine::GameObject*> hidden);

}  // namespace content::missions

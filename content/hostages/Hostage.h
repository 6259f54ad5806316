// The hostages' look and clips: a person in plain clothes on the soldier's mannequin, whose
// clip player moves its bones (the mannequin's own animator stays off), and the following
// hostage built from it with its agent and record.
#pragma once

#include "content/soldiers/SoldierModel.h"

namespace engine {
class Animation;
class GameObject;
class Scene;
}  // namespace engine

namespace content::hostages {

inline constexpr float kWalkCycle = 1.0f;    ///< s, one stride of each leg
inline constexpr float kRunCycle = 0.6f;     ///< s
inline constexpr float kDeathLength = 1.2f;  ///< s
inline constexpr float kLyingLength = 2.0f;  ///< s from standing to lying on the back

/// Bright shirts a civilian wears, so that a hostage reads at 30 m among olive uniforms.
inline constexpr soldiers::Civilian kShirtAndJeans{{0.85f, 0.25f, 0.2f, 1},
                                                   {0.2f, 0.28f, 0.45f, 1},
                                                   {0.2f, 0.13f, 0.08f, 1},
                                                   {0.3f, 0.22f, 0.15f, 1}};
inline constexpr soldiers::Civilian kWhiteCoat{{0.92f, 0.92f, 0.9f, 1},
                                               {0.3f, 0.3f, 0.32f, 1},
                                               {0.55f, 0.45f, 0.3f, 1},
                                               {0.12f, 0.1f, 0.1f, 1}};

/// A person `name` at the origin: the mannequin under "Model", its animator off, and a clip
/// player on the root (no clips yet).
engine::GameObject& buildPerson(engine::Scene& s, const char* name, const soldiers::Civilian& look);
/// "Idled", "Walk", "Run" and "Death01" on `anim`, moving the bones under "Model".
void addFollowClips(engine::Animation& anim);
/// "Lying Down": from standing to lying on the back, moving "Model", not the root.
void addLyingClip(engine::Animation& anim);

}  // namespace content::hostages

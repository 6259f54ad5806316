// The attachment range: a short firing range where the rig holds upgrade weapon 5 (the
// assault rifle) with its attachments, so that a bought extended clip shows on the weapon and
// in the HUD's magazine read-out.
#pragma once

#include <string_view>

#include "content/rig/RigWeapons.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::training {

inline constexpr std::string_view kAttachmentRange = "AttachmentRange";
inline constexpr int kRangeUpgradeWeapon = 5;
/// Upgrade weapon 5 is the rig's own assault rifle, "STG", held in the range.
inline constexpr int kRangeRifleSlot = 10;
/// Its row of the rig's weapon table.
const rig::WeaponDef& rangeRifle();

void buildAttachmentRange(engine::Scene& scene);
void registerAttachmentRange(engine::SceneRegistry& registry);

}  // namespace content::training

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
/// The rifle of upgrade weapon 5, in a slot the rig's own weapons leave free.
inline constexpr rig::WeaponDef kRangeRifle{.name = "Assault Rifle",
                                            .slot = 2,
                                            .held = true,
                                            .ammo = 180,
                                            .bulletsPerClip = 30,
                                            .tpAnimType = 5,
                                            .color = {0.3f, 0.3f, 0.22f, 1},
                                            .size = {0.045f, 0.07f, 0.75f}};

void buildAttachmentRange(engine::Scene& scene);
void registerAttachmentRange(engine::SceneRegistry& registry);

}  // namespace content::training

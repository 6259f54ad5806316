/*
 * Builds a small firing range as a scene and puts one chosen weapon of the player rig, ready for
 * its attachments, into the player's hands. The builder sets the clocks and lays out static boxes,
 * then creates the HUD before the rig, because the rig takes the HUD as an argument. The weapon
 * can be looked up only once the rig exists; it is then marked as owned and handed to the upgrade
 * component. If the rig lacks what this needs, a warning is logged and the range stays usable
 * without the rifle.
 */
#include "content/training/AttachmentRange.h"

#include <string>

#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigAttachments.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigNames.h"
#include "content/rig/RigPool.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "missions/ButtonController.h"
#include "store/WeaponUpdateInScene.h"

namespace content::training {

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kRangeFixedStep = 1.0f / 60;  ///< s, as the missions
constexpr int kRangeFrameRate = 30;

// The size becomes the local scale, so one vector sizes both the drawn box and its collider. The
// centre is the middle of the box: something that stands on the floor needs a y of half its
// height.
void block(engine::Scene& s, const char* name, const Vec3& centre, const Vec3& size,
           const engine::Color& color) {
    GameObject& g = s.create(name);
    g.transform().setPosition(centre);
    g.transform().setLocalScale(size);
    g.addComponent<engine::BoxCollider>();
    g.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Box).material().color = color;
}

void range(engine::Scene& s) {
    GameObject& sun = s.create("Sun");
    auto& light = sun.addComponent<engine::Light>();
    light.shadows = engine::ShadowQuality::Soft;
    sun.transform().setEulerAngles({50, -30, 0});
    auto& settings = s.create("Render Settings").addComponent<engine::RenderSettings>();
    settings.ambientLight = {0.4f, 0.42f, 0.46f, 1};
    // The centre lies half the thickness down, -0.5 + 1 / 2 = 0, so the top is at y = 0 where the
    // player spawns. Along z the slab runs from 12 - 17 = -5 to 29, which covers the ground behind
    // the player and the whole backstop.
    block(s, "Floor", {0, -0.5f, 12}, {14, 1, 34}, {0.36f, 0.38f, 0.3f, 1});
    block(s, "Bench", {0, 0.45f, 1.2f}, {3, 0.9f, 0.6f}, {0.42f, 0.3f, 0.18f, 1});
    block(s, "Backstop", {0, 2, 28}, {14, 4, 1}, {0.5f, 0.44f, 0.36f, 1});
    // The targets step sideways as they recede, to (-3, 10), (0, 15) and (3, 20) in x and z, so
    // from the spawn none hides another.
    for (int i = 0; i < 3; ++i)
        block(s, "Target", {float(i - 1) * 3, 1.2f, 10 + float(i) * 5}, {0.8f, 1.2f, 0.1f},
              {0.8f, 0.78f, 0.7f, 1});
}

/// The magazine read-out, where the HUD has none yet: rounds in the clip over the reserve,
/// and the slider of both.
void ammoReadout(engine::Scene& s, GameObject& canvas) {
    auto* bc = canvas.getComponent<game::ButtonController>();
    // AmmoObj tells whether a read-out already exists, so a HUD that brings its own is left alone
    // and no second panel is laid over it.
    if (!bc || bc->AmmoObj) return;
    ui::UiBuilder ui(s);
    GameObject& box =
        ui.image("AmmoPanel", canvas, {.anchor = ui::kTop, .size = {260, 70}, .pos = {0, -60}},
                 {0, 0, 0, 0.35f})
            .gameObject();
    // The controller gets the game objects rather than the label components, so readers fetch the
    // text or slider from them.
    bc->CurrentBullets =
        &ui.label("CurrentBullets", box, {.anchor = ui::kLeft, .size = {120, 50}, .pos = {65, 8}},
                  {.text = "0", .fontSize = 34})
             .gameObject();
    bc->RemainingBullets = &ui.label("RemainingBullets", box,
                                     {.anchor = ui::kRight, .size = {120, 50}, .pos = {-65, 8}},
                                     {.text = "0", .fontSize = 24, .color = ui::kAccent})
                                .gameObject();
    bc->AmmoObj =
        &ui.slider("AmmoObj", box, {.anchor = ui::kBottom, .size = {230, 8}, .pos = {0, 10}}, {})
             .gameObject();
}

}  // namespace

void buildAttachmentRange(engine::Scene& s) {
    // A fixed step of 1/60 s at 30 frames a second gives two physics steps for each drawn frame.
    s.engine().time().setFixedDeltaTime(kRangeFixedStep);
    s.engine().time().setTargetFrameRate(kRangeFrameRate);
    range(s);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    const rig::RigHud hud = rig::buildRigHud(s);
    if (hud.canvas) ammoReadout(s, *hud.canvas);
    const rig::PlayerRig player = rig::buildPlayerRig(s, hud, {0, 0, 0}, 0);
    GameObject* pivot = player.weapons->findChild(rig::kWeaponPivot);
    auto* inventory = player.weapons->getComponent<game::PlayerWeapons>();
    auto* fitting = player.weapons->getComponent<game::WeaponUpdateInScene>();
    if (!pivot || !inventory || !fitting) {
        s.engine().log().warning("attachment range: the rig has no weapon root; no rifle");
        return;
    }
    // An empty slot and an object without a WeaponBehavior both end as a null behaviour, so the
    // one check below covers both.
    GameObject* rifle = inventory->weaponOrder[size_t(kRangeRifleSlot)].get();
    auto* behaviour = rifle ? rifle->getComponent<game::WeaponBehavior>() : nullptr;
    if (!behaviour) {
        s.engine().log().warning("attachment range: the rig has no weapon in slot {0}",
                                 kRangeRifleSlot);
        return;
    }
    behaviour->haveWeapon = true;
    inventory->firstWeapon = kRangeRifleSlot;
    // Two numberings meet here: 10 is the slot in the inventory and 5 is the number in the upgrade
    // component. The rifle is entered under 5, and the attachments are added with that same
    // number.
    fitting->Weapons[size_t(kRangeUpgradeWeapon)] = rifle;
    rig::addWeaponAttachments(s, *fitting, *rifle, kRangeUpgradeWeapon);
}

// Searches the table by slot and returns a reference to the row itself, not a copy. Callers read
// the unmodified magazine and reserve from it.
const rig::WeaponDef& rangeRifle() {
    for (const rig::WeaponDef& d : rig::kRigWeapons)
        if (d.slot == kRangeRifleSlot) return d;
    return rig::kRigWeapons[0];  // the table always has the rifle: its test says so
}

void registerAttachmentRange(engine::SceneRegistry& registry) {
    registry.add(std::string(kAttachmentRange), buildAttachmentRange);
}

}  // namespace content::training

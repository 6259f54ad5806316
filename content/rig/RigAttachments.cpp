#include "content/rig/RigAttachments.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "store/WeaponUpdateInScene.h"

namespace content::rig {

namespace {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Vec3;

constexpr engine::Color kSteel{0.12f, 0.12f, 0.13f, 1};
constexpr engine::Color kFitted{0.28f, 0.3f, 0.26f, 1};

/// A part of the weapon, `at` m from the centre of its stand-in mesh in the weapon's space.
GameObject& part(engine::Scene& s, GameObject& weapon, const Vec3& centre, const char* name,
                 PrimitiveType shape, const Vec3& at, const Vec3& size, const engine::Color& color,
                 bool shown) {
    GameObject& g = s.create(name, &weapon);
    g.transform().setLocalPosition(centre + at);
    // Cylinders lie along the barrel: 2 long and 1 wide, turned onto +Z.
    if (shape == PrimitiveType::Cylinder) {
        g.transform().setLocalEulerAngles({90, 0, 0});
        // The turn maps the cylinder's own Y onto Z, so the length goes into the Y scale, halved:
        // a 0.14 m muzzle gets 0.07.
        g.transform().setLocalScale({size.x, size.z / 2, size.y});
    } else {
        g.transform().setLocalScale(size);
    }
    auto& mr = g.addComponent<engine::MeshRenderer>(shape);
    mr.material().color = color;
    mr.shadowCasting = engine::ShadowCasting::Off;
    g.setActive(shown);
    return g;
}

// Grows the list only when needed, padding with nulls: index 5 in an empty list leaves 0 to 4
// null.
void place(game::WeaponUpdateInScene::Objects& list, size_t at, GameObject* g) {
    if (list.size() <= at) list.resize(at + 1);
    list[at] = g;
}

}  // namespace

void addWeaponAttachments(engine::Scene& s, game::WeaponUpdateInScene& fit, GameObject& weapon,
                          int index, bool second) {
    const GameObject* mesh = weapon.findChild("Mesh");
    // Takes the mesh's scale as its size in metres, so the mesh must be one unit long on each
    // axis. Without a mesh, a slim default stands in.
    const Vec3 size = mesh ? mesh->transform().localScale() : Vec3{0.04f, 0.06f, 0.5f};
    const Vec3 centre = mesh ? mesh->transform().localPosition() : Vec3{};
    const float w = size.x, h = size.y, l = size.z;
    const size_t at = size_t(second ? 2 : index);
    using P = PrimitiveType;
    place(fit.DeactiveMuzzle, at,
          &part(s, weapon, centre, "StandardMuzzle", P::Cylinder, {0, 0, l / 2 + 0.012f},
                {w * 0.8f, w * 0.8f, 0.025f}, kSteel, true));
    // With l = 0.5 this spans 0.25 to 0.39 m forward of the centre, starting at the mesh's front
    // end.
    place(fit.Muzzle, at,
          &part(s, weapon, centre, "Muzzle", P::Cylinder, {0, 0, l / 2 + 0.07f},
                {w * 1.1f, w * 1.1f, 0.14f}, kFitted, false));
    place(fit.Grip, at,
          &part(s, weapon, centre, "Grip", P::Box, {0, -h / 2 - 0.035f, l * 0.25f},
                {w * 0.7f, 0.07f, 0.03f}, kFitted, false));
    place(fit.DeactiveClip, at,
          &part(s, weapon, centre, "StandardClip", P::Box, {0, -h / 2 - 0.035f, 0},
                {w * 0.7f, 0.07f, 0.045f}, kSteel, true));
    // Both clips hang from the underside; this one is 0.16 m deep against 0.07.
    place(fit.Clip, at,
          &part(s, weapon, centre, "Clip", P::Box, {0, -h / 2 - 0.08f, 0},
                {w * 0.75f, 0.16f, 0.05f}, kFitted, false));
    if (second) return;  // position 2's sight belongs to upgrade weapon 2
    place(fit.DeactiveSight, at,
          &part(s, weapon, centre, "StandardSight", P::Box, {0, h / 2 + 0.01f, l * 0.3f},
                {0.008f, 0.02f, 0.01f}, kSteel, true));
    place(fit.Sight, at,
          &part(s, weapon, centre, "Sight", P::Cylinder, {0, h / 2 + 0.03f, -l * 0.05f},
                {0.035f, 0.035f, l * 0.35f}, kFitted, false));
}

game::WeaponUpdateInScene& addAttachments(engine::Scene& s, GameObject& weapons,
                                          GameObject& pivot) {
    auto& fit = weapons.addComponent<game::WeaponUpdateInScene>();
    // Sized up front, so indices the rig does not carry stay as null weapons.
    fit.Weapons.resize(kUpgradeWeapons);
    for (int i = 0; i < kUpgradeWeapons; ++i) {
        const char* name = kUpgradeWeaponNames[i];
        GameObject* weapon = name ? pivot.findChild(name) : nullptr;
        if (!weapon) continue;  // the rig does not carry it
        fit.Weapons[size_t(i)] = weapon;
        addWeaponAttachments(s, fit, *weapon, i);
    }
    return fit;
}

}  // namespace content::rig

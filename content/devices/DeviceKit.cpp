/*
 * Builds mission devices from primitive boxes, empty objects and game components, and wires the
 * references between them. Most pieces start from one helper that places a coloured box in world
 * space under a parent and adds a collider on request. Callers build an objective entry first,
 * since the terminal takes it by reference, and the panel before its entries. Things that a later
 * event must reveal are built in full and then switched off.
 */
#include "content/devices/DeviceKit.h"

#include "combat/CombatNames.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "missions/Bomb.h"
#include "missions/HackSystem.h"
#include "missions/PointCollision.h"
#include "missions/bombPlanting.h"

namespace content::devices {

namespace {

using namespace engine;

constexpr Color kStrip{0.95f, 0.8f, 0.15f, 1};
constexpr Color kBombBody{0.2f, 0.22f, 0.18f, 1};
constexpr Color kRed{0.9f, 0.1f, 0.08f, 1};
constexpr Color kGreen{0.1f, 0.85f, 0.2f, 1};
constexpr Color kScreen{0.15f, 0.55f, 0.95f, 1};
constexpr Color kMetal{0.3f, 0.31f, 0.34f, 1};

/// A drawn box of `size` at `centre` turned `yaw`, with a collider when `solid`.
GameObject& part(Scene& s, const std::string& name, GameObject* parent, const Vec3& centre,
                 const Vec3& size, const Color& color, bool solid, float yaw = 0) {
    GameObject& g = s.create(name, parent);
    g.transform().setPositionAndRotation(centre, Quat::euler(0, yaw, 0));
    // The scale is local, so a box under a scaled parent is drawn at the product of both scales,
    // while its centre is given in world space.
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = color;
    if (solid) g.addComponent<BoxCollider>();
    return g;
}

}  // namespace

ObjectivePanel buildObjectivePanel(Scene& s, GameObject* parent) {
    ui::UiBuilder ui(s);
    ObjectivePanel p;
    p.canvas = &s.create("Objective Canvas", parent);
    p.canvas->addComponent<Canvas>().sortOrder = 3;
    auto& scaler = p.canvas->addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    p.panel = &ui.box("ObjectivePanel", *p.canvas,
                      {.anchor = ui::kTop, .size = {640, 70}, .pos = {0, -120}});
    ui.image("Back", *p.panel, {.size = {640, 70}}, ui::kPanel).raycastTarget = false;
    // Entries go into this inner object and not straight into the panel, because an entry's
    // grandparent has to be the panel.
    p.list = &ui.fill("Objectives", *p.panel);
    p.panel->setActive(false);
    return p;
}

GameObject& objectiveEntry(Scene& s, const ObjectivePanel& p, const std::string& name,
                           const std::string& done, const std::string& next) {
    return objectiveEntry(s, *p.list, name, done, next);
}

GameObject& objectiveEntry(Scene& s, GameObject& list, const std::string& name,
                           const std::string& done, const std::string& next) {
    ui::UiBuilder ui(s);
    GameObject& e = ui.fill(name, list);
    // The order of this list fixes the child order: 0 is "Done", 1 is "Next". The name is chosen
    // by comparing addresses, so two equal texts still give one label of each name.
    for (const std::string* text : {&done, &next}) {
        Text& t = ui.label(text == &done ? "Done" : "Next", e,
                           {.text = *text, .fontSize = 26, .color = ui::kAccent});
        t.raycastTarget = false;
        t.gameObject().setActive(false);
    }
    return e;
}

game::PointCollision& chainPoint(Scene& s, const std::string& name, GameObject& leg, const Vec3& at,
                                 const Vec3& trigger, float yaw) {
    GameObject& g = s.create(name, &leg);
    g.transform().setPositionAndRotation(at, Quat::euler(0, yaw, 0));
    auto& pc = g.addComponent<game::PointCollision>();
    // One extent of zero or less is enough to leave a bare point with no trigger and no strip.
    if (trigger.x <= 0 || trigger.y <= 0 || trigger.z <= 0) return pc;
    auto& box = g.addComponent<BoxCollider>();
    box.setSize(trigger);
    // The box is centred on its own middle, so half the height lifts it to stand on the point: a
    // trigger 3 m high has its centre at 1.5 m.
    box.setCenter({0, trigger.y / 2, 0});
    box.setIsTrigger(true);
    // At 0.02 m thick and raised by 0.01 m, the strip rests on the ground at the point's feet. It
    // turns with the point and is as wide as the trigger, but its depth is fixed.
    part(s, "Strip", &g, at + Vec3{0, 0.01f, 0}, {trigger.x, 0.02f, kStripDepth}, kStrip, false,
         yaw);
    return pc;
}

GameObject& timeBomb(Scene& s, GameObject& parent, const Vec3& at) {
    GameObject& bomb = s.create("TimeBomb", &parent);
    bomb.transform().setPosition(at);
    // The casing reaches from 0 to 0.5 m above the spot and the lamp from 0.5 to 0.6 m, so the
    // lamp sits on top.
    part(s, "Casing", &bomb, at + Vec3{0, 0.25f, 0}, {0.6f, 0.5f, 0.4f}, kBombBody, false);
    part(s, "Lamp", &bomb, at + Vec3{0, 0.55f, 0}, {0.12f, 0.1f, 0.12f}, kRed, false);
    GameObject& charge = s.create("Bomb", &bomb);
    charge.transform().setPosition(at + Vec3{0, 0.25f, 0});
    charge.addComponent<game::Bomb>();
    bomb.setActive(false);
    return bomb;
}

game::HackSystem& hackTerminal(Scene& s, GameObject& parent, const Vec3& at, float yaw,
                               GameObject& objective, float speed) {
    GameObject& t = part(s, "HackTerminal", &parent, at, {1.0f, 0.7f, 0.3f}, kMetal, true, yaw);
    t.setTag(std::string(game::tag::kUsable));
    auto& hack = t.addComponent<game::HackSystem>();
    hack.speed = speed;
    hack.Objective_Which_Is_Completed = &objective;
    // The housing is 0.3 m deep, so its front lies 0.15 m from the centre. The 0.16 m offset keeps
    // the screen outside it, and turning the offset by the yaw keeps the screen on that face.
    const Vec3 face = Quat::euler(0, yaw, 0) * Vec3{0, 0.05f, -0.16f};
    hack.SystemOff = &part(s, "Screen", &t, at + face, {0.8f, 0.45f, 0.02f}, kScreen, false, yaw);
    return hack;
}

game::bombPlanting& plantSite(Scene& s, GameObject* parent, const std::string& name, const Vec3& at,
                              float yaw, float speed, float groundY, float beamHeight) {
    GameObject& g = part(s, name, parent, at, {0.2f, 0.6f, 0.6f}, kMetal, true, yaw);
    g.setTag(std::string(game::tag::kUsable));
    auto& site = g.addComponent<game::bombPlanting>();
    site.speed = speed;
    part(s, "Unplanted", &g, at, {0.22f, 0.3f, 0.3f}, kStrip, false, yaw);
    part(s, "PlantedBomb", &g, at, {0.3f, 0.35f, 0.35f}, kBombBody, false, yaw).setActive(false);
    // The plate's height scale of 0.6 also applies to the beam: a beamHeight of 6 puts the centre
    // 3 m above groundY and draws 3.6 m of beam.
    part(s, "Beam", &g, {at.x, groundY + beamHeight / 2, at.z}, {0.05f, beamHeight, 0.05f}, kGreen,
         false, yaw);
    return site;
}

}  // namespace content::devices

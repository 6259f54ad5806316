/*
 * Assembles the object tree of a kill-all mission. buildKillAllRoot puts the controller and the
 * counter on one root, copies the wave definitions into the controller, and hangs a canvas beneath
 * with the timer, the enemy count, an optional bar and a hidden text. addTarget and addReadout
 * extend a root it has returned, so they come after it. The objective panel functions stand apart
 * from the root, with buildObjectivePanel called before addPanelEntry.
 */
#include "content/missions/MissionRoot.h"

#include "combat/CombatNames.h"
#include "content/ui/UiBuilder.h"
#include "enemies/CharacterStats.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Marker.h"
#include "engine/ui/Text.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/EnemyCount.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TimerClass.h"

namespace content::missions {

namespace {

using namespace engine;
using ui::Place;

constexpr Color kTimerColor{1, 0.92f, 0.6f, 1};
constexpr Color kBarBack{0.1f, 0.1f, 0.1f, 0.7f};
constexpr Color kBarColor{0.25f, 0.8f, 0.3f, 1};
constexpr Vec2 kBarSize{260, 18};  ///< design units

Text& readout(ui::UiBuilder& ui, const char* name, GameObject& parent, const Place& place, int size,
              std::string_view text, TextAnchor align = TextAnchor::MiddleCenter) {
    Text& t = ui.label(name, parent, place, {.text = text, .fontSize = size});
    t.alignment = align;
    // The text is only there to be read; leaving it out of raycasts keeps it from catching touches
    // meant for something behind it.
    t.raycastTarget = false;
    return t;
}

/// The wave records, one a wave, over the given spawn points.
void waves(game::KillAllEnemies_EnemiesInstantiatingMission& c, const KillAllRootDef& def) {
    // Two waves of one and two spawn points give two records holding 1 and 2 positions; an empty
    // wave still gives a record, with no positions. All records share one delay.
    for (const auto& points : def.waves) {
        game::EnemiesInstantiation w;
        w.InstantiateEnemy = true;
        for (GameObject* p : points)
            w.PositionsOfInstantiation.emplace_back(p);
        w.DelayBetweenInstantation = def.delay;
        c.enemiesInstantiation.push_back(std::move(w));
    }
    for (GameObject* t : def.templates)
        c.InstantiateEnemyObj.emplace_back(t);
}

/// The timer's read-out at the top of the screen; off until the controller switches it on,
/// or running from the start with no mode when the root keeps a timer of its own.
game::TimerClass& timer(ui::UiBuilder& ui, GameObject& canvas, const KillAllRootDef& def) {
    Text& t = readout(ui, kTimer, canvas, {.anchor = ui::kTop, .size = {200, 50}, .pos = {0, -36}},
                      40, "");
    t.color = kTimerColor;
    auto& tc = t.gameObject().addComponent<game::TimerClass>();
    tc.txt = &t;
    tc.time = def.ownTimer;
    // With an ownTimer of 30, say, the object is active itself, yet it runs only once the inactive
    // root above it is switched on.
    t.gameObject().setActive(def.ownTimer > 0);
    return tc;
}

/// "Enemy Left : " on the label, the number beside it; the counter shows the label.
Text& enemyLeft(ui::UiBuilder& ui, GameObject& canvas) {
    Text& label = readout(ui, kEnemyLeftLabel, canvas,
                          {.anchor = ui::kTop, .size = {220, 36}, .pos = {-20, -80}}, 24, "",
                          TextAnchor::MiddleRight);
    // The number is a child of the label, so one switch hides both, and from the number, which is
    // all the counter is given, the label can be reached as its parent.
    Text& n = readout(ui, kEnemyLeft, label.gameObject(),
                      {.anchor = ui::kRight, .size = {60, 36}, .pos = {34, 0}}, 24, "",
                      TextAnchor::MiddleLeft);
    label.gameObject().setActive(false);
    return n;
}

game::BarForCompletingAndOverGame& bar(ui::UiBuilder& ui, GameObject& canvas) {
    Image& back = ui.image(kMissionBar, canvas,
                           {.anchor = ui::kTop, .size = kBarSize, .pos = {0, -112}}, kBarBack);
    back.raycastTarget = false;
    Image& fill = ui.image(kBarFill, back.gameObject(), {.size = kBarSize}, kBarColor);
    // The fill amount takes effect on a filled image: at 0.25 the bar would show 65 of its 260
    // units.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = kBarFull;
    fill.raycastTarget = false;
    auto& b = back.gameObject().addComponent<game::BarForCompletingAndOverGame>();
    b.Bar = &fill.gameObject();
    back.gameObject().setActive(false);
    return b;
}

}  // namespace

KillAllRoot buildKillAllRoot(Scene& s, const KillAllRootDef& def) {
    KillAllRoot r;
    r.root = &s.create(def.name);
    // The counter reads the controller beside it when it starts; both wake with the root.
    auto& c = r.root->addComponent<game::KillAllEnemies_EnemiesInstantiatingMission>();
    r.controller = &c;
    waves(c, def);
    c.SimpleEnemyHUD = def.marker;
    c.Loop = def.loop;
    c.Alert = def.alert;
    // The counter can still total the waves while the controller is disabled, since the records
    // are already in place.
    c.setEnabled(false);
    auto& count = r.root->addComponent<game::EnemyCount>();
    count.KillAllEnemies = true;
    count.EnemyLeftTextEnableOrDisable = true;
    r.counter = &count;

    ui::UiBuilder ui(s);
    GameObject& canvas = s.create(kMissionCanvas, r.root);
    canvas.addComponent<Canvas>().sortOrder = 1;  // over the rig's HUD
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    r.canvas = &canvas;

    game::TimerClass& tc = timer(ui, canvas, def);
    r.timer = &tc;
    c.Timer = &tc.gameObject();
    r.enemyLeft = &enemyLeft(ui, canvas);
    count.EnemyLeft = r.enemyLeft;
    // Without a bar both pointers stay unset, so a user of r.bar has to test it first.
    if (def.bar) {
        r.bar = &bar(ui, canvas);
        c.BarGameOverAndComplete = &r.bar->gameObject();
    }
    Text& z = readout(ui, kZombies, canvas,
                      {.anchor = ui::kTop, .size = {300, 40}, .pos = {0, -150}}, 30, kZombies);
    z.color = {0.9f, 0.3f, 0.2f, 1};
    z.gameObject().setActive(false);
    r.zombies = &z.gameObject();
    tc.ObjInstantiateZombiesForKillingFriendlyPlayer = r.zombies;

    // Done last, so that the components find their fields filled when the root is first switched
    // on.
    r.root->setActive(false);
    return r;
}

GameObject& addTarget(Scene& s, const KillAllRoot& root, std::string_view name, const Vec3& at,
                      TargetLook look) {
    struct Look {
        PrimitiveType shape;
        Vec3 size;  ///< m
        Color color;
        std::string_view tag;
    };
    // Indexed by the enum's value, so the rows must keep the order Person, Point, Crate, and a new
    // look needs its own row here.
    static constexpr Look kLooks[] = {
        {PrimitiveType::Capsule, {0.5f, 1.8f, 0.5f}, {0.85f, 0.3f, 0.25f, 1}, game::tag::kFlesh},
        {PrimitiveType::Cylinder, {0.3f, 1.2f, 0.3f}, {0.95f, 0.8f, 0.1f, 1}, game::tag::kMetal},
        {PrimitiveType::Box, {1, 1, 1}, {0.55f, 0.38f, 0.2f, 1}, game::tag::kWood},
    };
    const Look& l = kLooks[size_t(look)];
    GameObject& g = s.create(std::string(name), root.root);
    g.setTag(std::string(l.tag));
    // The given point is where the target stands, so the centre is lifted by half the height: a
    // person 1.8 high at (0, 0, 2) is placed at (0, 0.9, 2).
    g.transform().setPosition(at + Vec3{0, l.size.y * 0.5f, 0});
    // Unit primitives: the capsule and the cylinder are 2 high.
    const bool round = l.shape != PrimitiveType::Box;
    // Height is divided by the primitive's own 2: 1.8 gives a scale of 0.9 and the post's 1.2
    // gives 0.6, while the box takes its size unchanged.
    g.transform().setLocalScale(round ? Vec3{l.size.x, l.size.y * 0.5f, l.size.z} : l.size);
    g.addComponent<MeshRenderer>(l.shape).material().color = l.color;
    if (round)
        g.addComponent<CapsuleCollider>();
    else
        g.addComponent<BoxCollider>();
    g.addComponent<game::CharacterStats>();
    // The controller has a single field for this, so a second call adds another object and makes
    // that one the target.
    root.controller->TargetOtherThenPlayer = &g;
    return g;
}

GameObject& addReadout(Scene& s, const KillAllRoot& root, const char* name, const Vec2& pos) {
    ui::UiBuilder ui(s);
    // The canvas is dereferenced, so the root has to come from buildKillAllRoot. Positions below
    // the top edge have a negative y; the parts built above sit at -36, -80, -112 and -150.
    return readout(ui, name, *root.canvas, {.anchor = ui::kTop, .size = {200, 40}, .pos = pos}, 28,
                   "")
        .gameObject();
}

GameObject& buildEnemyMarkerTemplate(Scene& s) {
    GameObject& g = s.createTemplate(kEnemyMarker);
    auto& m = g.addComponent<Marker>();
    m.color = {0.95f, 0.2f, 0.15f, 0.85f};
    m.iconSize = {16, 16};
    m.offset = {};  // the controller hangs it above the head already
    return g;
}

GameObject& buildObjectivePanel(Scene& s, GameObject& canvas, const std::string& name) {
    ui::UiBuilder ui(s);
    GameObject& panel =
        ui.box(name, canvas, {.anchor = ui::kLeft, .size = {320, 200}, .pos = {180, 0}});
    // Made first so that it is child 0, where addPanelEntry looks for the list.
    ui.box("Entries", panel, {.size = {320, 200}});
    panel.setActive(false);
    return panel;
}

GameObject& addPanelEntry(Scene& s, GameObject& panel, const std::string& name,
                          const std::string& caption) {
    ui::UiBuilder ui(s);
    GameObject* list = panel.childCount() > 0 ? panel.child(0) : &panel;
    // The count is read before the new entry exists: the first gets 70, the second 30, the third
    // -10, with 4 units between entries 36 high.
    const float y = 70 - 40 * float(list->childCount());
    GameObject& entry = ui.box(name, *list, {.size = {320, 36}, .pos = {0, y}});
    readout(ui, "Caption", entry, {.size = {260, 36}, .pos = {-20, 0}}, 22, caption,
            TextAnchor::MiddleLeft);
    // Made after the caption to be child 1. The mark hangs below it, so one switch on this object
    // shows or hides it.
    GameObject& done =
        ui.box("Done", entry, {.anchor = ui::kRight, .size = {28, 28}, .pos = {-20, 0}});
    ui.image("Mark", done, {.size = {28, 28}}, {0.3f, 0.9f, 0.3f, 1});
    done.setActive(false);
    return entry;
}

}  // namespace content::missions

/*
 * Supplies the ground, roads, walls and mission bar that scenes are put together from. The pieces
 * are independent and can be added in any order, but buildGround also sets the engine's clock and
 * the daylight for the whole scene. addMissionHud needs a HUD canvas and returns an empty result
 * without one.
 */
#include "content/machines/RoadKit.h"

#include <cmath>

#include "content/look/Daylight.h"
#include "content/rig/RigHud.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/BarForCompletingAndOverGame.h"

namespace content::machines {

using namespace engine;

namespace {
constexpr Color kAsphalt{0.2f, 0.2f, 0.21f, 1};
constexpr Color kPaint{0.9f, 0.9f, 0.85f, 1};
constexpr float kDash = 3, kDashGap = 3;  ///< m
}  // namespace

// Sets the fixed step and frame rate on the engine, not on the scene. Fog begins at a third of
// `sight`: 150 m gives fog from 50 to 150 m. The ground block is 1 m thick and centred at -0.5, so
// its top is at y 0.
void buildGround(Scene& s, float size, float sight) {
    s.engine().time().setFixedDeltaTime(soldiers::kYardFixedStep);
    s.engine().time().setTargetFrameRate(soldiers::kYardFrameRate);
    look::addDaylight(s, {.sun = Quat::euler(45, -40, 0),
                          .ambient = {0.42f, 0.44f, 0.48f, 1},
                          .fog = {0.74f, 0.79f, 0.84f, 1},
                          .fogStart = sight / 3,
                          .fogEnd = sight});
    soldiers::yardBlock(s, "Ground", {0, -0.5f, 0}, {size, 1, size}, {0.42f, 0.52f, 0.3f, 1},
                        "Grass", 0, look::Pattern::Dirt, 4);
}

// size.x is the width and size.y the length, along local Z before the yaw is applied.
GameObject& road(Scene& s, const std::string& name, const Vec3& centre, const Vec2& size, float yaw,
                 bool dashes) {
    GameObject& g = s.create(name);
    g.transform().setPosition(centre);
    g.transform().setRotation(Quat::euler(0, yaw, 0));
    GameObject& top = s.create("Asphalt", &g);
    top.transform().setLocalPosition({0, 0.01f, 0});
    top.transform().setLocalScale({size.x, 0.02f, size.y});
    top.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = kAsphalt;
    if (!dashes) return g;
    // Rounds down to whole 6 m steps: a 50 m road gets 8 dashes, centred from -22 to 20 m, and one
    // under 6 m gets none.
    const int n = int(size.y / (kDash + kDashGap));
    for (int i = 0; i < n; ++i) {
        GameObject& d = s.create("Dash", &g);
        // The asphalt's top is at 0.02 m and a dash spans 0.02 to 0.03, so the paint lies on it
        // without sinking in.
        d.transform().setLocalPosition(
            {0, 0.025f, -size.y / 2 + (kDash + kDashGap) * (float(i) + 0.5f)});
        d.transform().setLocalScale({0.15f, 0.01f, kDash});
        d.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = kPaint;
    }
    return g;
}

GameObject& yardWall(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                     float yaw) {
    return soldiers::yardBlock(s, name, centre, size, {0.62f, 0.6f, 0.56f, 1}, "Stone", yaw);
}

MissionHud addMissionHud(Scene& s, const rig::RigHud& hud, const std::string& label,
                         const std::string& countName) {
    MissionHud out;
    if (!hud.canvas) return out;
    ui::UiBuilder ui(s);
    const ui::Place place{.anchor = ui::kTop, .size = {360, 18}, .pos = {0, -30}};
    ui.image("MissionBarBack", *hud.canvas, place, {0.05f, 0.06f, 0.05f, 0.6f});
    // Made after its background at the same place, so that it is drawn over it.
    Image& bar = ui.image(kMissionBar, *hud.canvas, place, {0.9f, 0.35f, 0.2f, 0.9f});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 1;
    bar.raycastTarget = false;
    s.create("Mission Bar").addComponent<game::BarForCompletingAndOverGame>().Bar =
        &bar.gameObject();
    out.bar = &bar.gameObject();
    Text& name = ui.label("Count Label", *hud.canvas,
                          {.anchor = ui::kTop, .size = {260, 36}, .pos = {-30, -62}},
                          {.text = label, .fontSize = 26});
    // The label starts hidden and the count is its child, so activating the label shows both;
    // setting the count's text alone shows nothing.
    name.gameObject().setActive(false);
    out.count = &ui.label(countName, name.gameObject(),
                          {.anchor = ui::kRight, .size = {60, 36}, .pos = {40, 0}},
                          {.text = "0", .fontSize = 26});
    return out;
}

}  // namespace content::machines

/*
 * Draws an icon, and optionally a distance label, for the markers registered with the UiSystem.
 * drawMarkers picks the camera and the point distances are measured from, then takes each marker's
 * world target, drops it if it is too far, and asks place for a screen position. Only a visible
 * placement reaches the draw list. place keeps no state, so it can be used without a HUD object.
 */
#include "engine/ui/MarkerHud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/Marker.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void MarkerHud::setPlayer(Camera* cam, Transform* playerTransform) {
    playerCamera = cam;
    player = playerTransform ? &playerTransform->gameObject() : nullptr;
}

Camera* MarkerHud::camera() const {
    // A player camera that is gone, disabled or on an inactive object gives way to the main
    // camera, so markers keep drawing.
    if (Camera* c = playerCamera.get(); c && c->isActiveAndEnabled()) return c;
    return Camera::main(engine());
}

MarkerHud::Placement MarkerHud::place(const Camera& camera, const Vec3& world, const Rect& screen,
                                      float margin, bool clampToEdge) {
    Placement out;
    const Vec3 sp = camera.worldToScreenPoint(world);
    // The default Placement is invisible, so a projection that yields infinity or NaN never
    // reaches the draw list.
    if (!std::isfinite(sp.x) || !std::isfinite(sp.y) || !std::isfinite(sp.z)) return out;
    const Vec2 centre = screen.center();
    Vec2 d{sp.x - centre.x, sp.y - centre.y};
    const bool behind = sp.z <= 0;
    if (behind) d = -d;  // a point behind projects mirrored through the centre
    // A margin larger than half the screen gives 0 here, which pins markers to the centre line
    // instead of flipping the inner rect.
    const float hw = std::max(0.f, screen.width * 0.5f - margin);
    const float hh = std::max(0.f, screen.height * 0.5f - margin);
    const bool inside = !behind && std::abs(d.x) <= hw && std::abs(d.y) <= hh;
    if (inside) {
        out.position = {sp.x, sp.y};
        out.inView = out.visible = true;
        return out;
    }
    if (!clampToEdge) return out;
    if (d.sqrLength() < 1e-6f) d = {0, -1};  // straight behind: the bottom edge
    // Along the direction from the centre to the edge of the inner rect.
    const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    // The smaller ratio belongs to the edge met first. With half extents 600 by 320 and d = (1200,
    // 320), tx is 0.5 and ty is 1, so the marker lands at (600, 160) from the centre, on the right
    // edge.
    const float t = std::min(tx, ty);
    out.position = centre + d * t;
    out.visible = true;
    return out;
}

void MarkerHud::drawMarkers(DrawList2D& out, UiSystem& ui, const Rect& canvasRect, float alpha,
                            float scale) {
    Camera* cam = camera();
    if (!cam || alpha <= 0) return;
    const GameObject* from = player.get();
    const Vec3 origin = from ? from->transform().position() : cam->transform().position();
    Font& font = ui.defaultFont();
    TextStyle style;
    style.fontSize = float(distanceFontSize) * scale;
    style.alignment = TextAnchor::UpperCenter;
    style.horizontalOverflow = HorizontalOverflow::Overflow;
    style.verticalOverflow = VerticalOverflow::Overflow;
    TextLayoutResult text;
    for (const Ref<Marker>& ref : ui.markers()) {
        Marker* m = ref.get();
        if (!m || !m->isActiveAndEnabled()) continue;
        const Vec3 target = m->worldTarget();
        const float distance = Vec3::distance(origin, target);
        if (m->maxDistance > 0 && distance > m->maxDistance) continue;
        const Placement p = place(*cam, target, canvasRect, edgeMargin * scale, m->clampToEdge);
        if (!p.visible) continue;
        const Vec2 half = m->iconSize * (0.5f * scale);
        Vec2 uv0, uv1;
        m->icon.uv(uv0, uv1);
        Color c = m->color;
        c.a *= alpha;
        out.addQuad(m->icon.texture, p.position - half, p.position + half, uv0, uv1, c);
        if (!m->showDistance) continue;
        const std::string label = format(distanceFormat, distance);
        // The label's rect has no height and starts just under the icon, 200 canvas units wide and
        // centred on it. Overflow in both directions lets the text spill out of it instead of
        // being cut.
        const Rect below{p.position.x - 100 * scale, p.position.y - half.y - 2 * scale - 1,
                         200 * scale, 0};
        ui.textLayout().layout(font, label, below, style, text);
        Color tc = distanceColor;
        tc.a *= alpha;
        const auto& pages = font.pages();
        for (const GlyphQuad& q : text.quads)
            if (size_t(q.page) < pages.size())
                out.addQuad(pages[size_t(q.page)], q.p0, q.p1, q.uv0, q.uv1, tc);
    }
}

}  // namespace engine
